#pragma once
// The reader and writer that every save file shares: fixed-width digit fields, one
// record per line, each line through the save-text cipher.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/decimal.h"

namespace mk {

// A field that cannot be written in its width, or cut and converted back.
class RecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Zero-padded to `width` digits. A value whose text would be longer than the field
// (negative, or too many digits) throws RecordError: a longer field would shift every
// field after it.
std::string FmtInt(int value, int width);
// Whole part, halves away from zero, zero-padded. Throws RecordError as FmtInt.
std::string FmtDecimal(const Decimal& value, int width);
// Whole part of the seconds, halves away from zero, zero-padded. Throws RecordError as
// FmtInt, and for infinity or NaN.
std::string FmtFloat(float value, int width);

// Each cuts line[start, start + length) and converts it. RecordError when the line is
// too short for the field or the field is not a number.
// CutInt: optional white space around, optional sign, digits, within int32.
int CutInt(const std::string& line, size_t start, size_t length);
// CutDecimal: Decimal::Parse of the field; its DecimalError comes out as RecordError.
Decimal CutDecimal(const std::string& line, size_t start, size_t length);
// CutFloat: optional white space around, optional sign, digits with an optional
// fraction and exponent; nothing else (no "Infinity", no group separators).
float CutFloat(const std::string& line, size_t start, size_t length);

// ---- Record layouts: the fields of one file kind, listed once for its reader and writer ----

enum class FieldType {
  Int,      // zero-padded digits
  Decimal,  // a whole number of zero-padded digits
  Seconds,  // a float's whole part, zero-padded
  Flag,     // one character: "1" true, "0" false
  Digits,   // digits kept as text (a date and time)
};

struct FieldSpec {
  const char* name;  // as the game calls the field, for log lines
  size_t start;
  size_t width;
  FieldType type = FieldType::Int;
  // Int: the values the game knows; max below 0 means whatever fits the width.
  long long min = 0;
  long long max = -1;
};

struct RecordLayout {
  std::vector<FieldSpec> fields;  // in the order of the record
  size_t shortest;                // a line shorter than this is no record (older layouts end later)
  size_t length;                  // the full record; characters past it are ignored
  size_t maxRecords;              // a file of this kind holds no more lines than this
};

// One line of a save file, cut by its layout. A field is valid when it is there, converts
// and holds a value that the writer can write again and the game knows.
class Record {
 public:
  int line = 0;           // from 1
  bool readable = false;  // deciphered and long enough to be a record
  std::string text;       // as deciphered

  bool Valid(size_t field) const { return field < state_.size() && state_[field] == State::Valid; }
  bool Present(size_t field) const { return field < state_.size() && state_[field] != State::Absent; }
  // A valid field's value, else the fallback (the default of the field's place).
  int Int(size_t field, int fallback) const;
  Decimal Dec(size_t field, const Decimal& fallback) const;
  float Seconds(size_t field, float fallback) const;
  bool Flag(size_t field, bool fallback) const;
  std::string Digits(size_t field, const std::string& fallback) const;
  // Readable, no longer than a record, and every field that is there is valid.
  bool Good() const;

 private:
  friend class SaveReader;
  enum class State : unsigned char { Absent, Valid, Damaged };
  bool tooLong_ = false;
  std::vector<State> state_;
  std::vector<long long> ints_;
  std::vector<Decimal> decimals_;
  std::vector<float> floats_;
  std::vector<std::string> texts_;
};

// Reads one save file by its layout. When the main file holds no good record, its previous
// generation (kept beside it by every save) is read instead if that reads well. What was
// wrong is gathered and logged once per file per launch by Finish, which also tells the next
// save of the file to keep the damaged file aside before replacing it.
class SaveReader {
 public:
  SaveReader(const std::string& path, const RecordLayout& layout);
  // False when there is nothing at the path (a new game for this file).
  bool exists() const { return exists_; }
  // One per line of the file read, in line order; lines that did not decipher are unreadable.
  std::vector<Record>& records() { return records_; }
  // For a file of one record: the last good line (the game writes one), failing that the last
  // readable one, its damaged fields to take their defaults; null when no line can be read.
  // More lines than one are noted as damage.
  const Record* SingleRecord();
  // No record of the main file was good and the previous generation could not stand in.
  bool whollyDamaged() const { return whollyDamaged_; }
  bool restored() const { return restored_; }
  // A value the layout accepts but the record's place cannot hold (the file's own rule).
  void Damage(Record& r, size_t field, const std::string& why);
  // Anything else wrong with the file, for the log line.
  void Note(int line, const std::string& what);
  // Logs, once per file per launch and at the error level, the file's name and every problem
  // (line and what was wrong), then `outcome` (what the game did about it); an undamaged file
  // logs nothing.
  void Finish(const std::string& marker, const std::string& outcome);

 private:
  void Load(const std::string& path, bool previous);
  Record Cut(int line, const std::string& text);

  std::string path_;
  const RecordLayout& layout_;
  bool exists_ = false;
  bool whollyDamaged_ = false;
  bool restored_ = false;
  bool finished_ = false;
  std::vector<Record> records_;
  std::vector<std::string> problems_;
  size_t problemCount_ = 0;
};

class WriterThread;

class SaveFile {
 public:
  // Enciphers each record, ends it with "\n" and replaces the whole file at once, so a
  // crash mid-save leaves the previous save intact. A file that was read as good (or written)
  // in this launch is kept as the previous generation first; one that was read as damaged is
  // moved aside once instead, so that a guess never replaces it unseen. Throws (FileError,
  // RecordError) and then leaves the file as it was.
  // With a writer thread (see ThreadScope) the records are enciphered here and written there,
  // in order: a failure to format throws at once, a failure of the disk is logged later under
  // `failure` followed by its message, and the old file stays. Without one the write happens
  // at once and a failure of the disk throws too.
  static void Write(const std::string& path, const std::vector<std::string>& records,
                    const std::string& failure = "SaveFile::Write error=");
  // Waits, at most maxSeconds, until every save posted so far is on disk (a log line when the
  // disk did not answer in time); then logs what the writer reported. False on a time-out.
  static bool Flush(double maxSeconds = kDiskWait);
  // Logs what the writer thread reported since the last call (main thread only).
  static void Poll();
  static constexpr double kDiskWait = 5.0;

  // Saves go through a thread of their own while one of these lives (the game's main).
  class ThreadScope {
   public:
    ThreadScope();
    ~ThreadScope();
    ThreadScope(const ThreadScope&) = delete;
    ThreadScope& operator=(const ThreadScope&) = delete;

   private:
    WriterThread* thread_;
  };
  // For tests: the writer to post to, null to write at once.
  static void SetWriter(WriterThread* writer);
  // nullopt when the file does not exist; otherwise every line deciphered, a line that does
  // not decipher as "". Throws FileError when the file exists but cannot be read. For looking
  // into a file; the game's readers go through SaveReader.
  static std::optional<std::vector<std::string>> Read(const std::string& path);
  // Deletes a save file and its previous generation; false when there was nothing to delete.
  static bool Remove(const std::string& path);
  // Start of a launch: temporary files of interrupted writes are removed and what was learnt
  // of the files in an earlier launch is forgotten.
  static void StartLaunch(const std::string& folder);

  // Where the previous generation and a damaged file set aside are kept.
  static std::string PreviousOf(const std::string& path) { return path + ".prev"; }
  static std::string DamagedOf(const std::string& path) { return path + ".damaged"; }
};

}  // namespace mk
