/*
 * Turns values into fixed-width digit fields and back, and moves whole files of such records
 * between memory and disk. On the way in, SaveReader deciphers the lines, cuts them by a layout
 * into Records with a state per field, and turns to the previous generation when no line is good.
 * On the way out, SaveFile::Write enciphers on the calling thread, and Replace then runs there or
 * on the writer thread. The two sides meet in a map of file health behind one lock: what Finish
 * enters there decides whether the next Replace keeps the old file as the previous save or as a
 * damaged copy. Finish therefore has to run before the file is saved again.
 */
#include "game/state/SaveRecords.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <map>
#include <mutex>
#include <set>
#include <system_error>

#include "game/state/ClsData.h"
#include "game/state/ClsEncrypt.h"
#include "game/state/Com01.h"
#include "platform/files.h"
#include "platform/writer_thread.h"

namespace mk {

namespace {

std::string Where(size_t start, size_t length) {
  return "field " + std::to_string(start) + "+" + std::to_string(length);
}

// "7" in a width of 3 becomes "007". The width is checked first because a negative one would turn
// into a huge size_t in the casts below.
std::string Pad(const std::string& digits, int width) {
  if (width < 1) throw RecordError("field width " + std::to_string(width) + " is not positive");
  if (digits.size() > static_cast<size_t>(width)) {
    throw RecordError("value " + digits + " does not fit a field of " + std::to_string(width));
  }
  return std::string(static_cast<size_t>(width) - digits.size(), '0') + digits;
}

// The length is compared with what is left after start, since start + length could wrap around.
// The first test keeps that subtraction from going below zero. The view points into the line and
// must not outlive it.
std::string_view Field(const std::string& line, size_t start, size_t length) {
  if (start > line.size() || length > line.size() - start) {
    throw RecordError(Where(start, length) + " is past the end of a line of " +
                      std::to_string(line.size()) + " characters");
  }
  return std::string_view(line).substr(start, length);
}

// The white space that invariant-culture number parsing skips around a number.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Quotes the field as cut, white space included, so that the message shows what the file holds.
[[noreturn]] void NotA(const char* kind, std::string_view field, size_t start, size_t length) {
  throw RecordError(Where(start, length) + " \"" + std::string(field) + "\" is not " + kind);
}

}  // namespace

std::string FmtInt(int value, int width) {
  if (value < 0) throw RecordError("negative value " + std::to_string(value) + " in a digit field");
  return Pad(std::to_string(value), width);
}

// A negative value passes only when its whole part is all zeros: "-0" is written as "0", while
// "-3" throws.
std::string FmtDecimal(const Decimal& value, int width) {
  std::string text = value.WholeDigits(1);
  if (!text.empty() && text.front() == '-') {
    // A small negative fraction rounds to zero, which fits; anything else does not.
    if (text.find_first_not_of('0', 1) != std::string::npos) {
      throw RecordError("negative value " + text + " in a digit field");
    }
    text = "0";
  }
  return Pad(text, width);
}

std::string FmtFloat(float value, int width) {
  if (!std::isfinite(value)) throw RecordError("seconds value is not finite");
  const double whole = std::round(static_cast<double>(value));  // halves away from zero
  // -0.4 rounds to negative zero, which is not below 0 and gets past this test. It is printed as
  // "-0" and mended below.
  if (whole < 0) throw RecordError("negative seconds value in a digit field");
  char buf[64];  // a float's whole part has at most 39 digits
  const auto res = std::to_chars(buf, buf + sizeof buf, whole, std::chars_format::fixed, 0);
  if (res.ec != std::errc()) throw RecordError("seconds value could not be formatted");
  std::string digits(buf, res.ptr);
  if (digits == "-0") digits = "0";
  return Pad(digits, width);
}

int CutInt(const std::string& line, size_t start, size_t length) {
  const std::string_view raw = Field(line, start, length);
  std::string_view f = Trim(raw);
  bool negative = false;
  if (!f.empty() && (f.front() == '+' || f.front() == '-')) {
    negative = f.front() == '-';
    f.remove_prefix(1);
  }
  if (f.empty()) NotA("an integer", raw, start, length);
  // One more than INT_MAX, so that the digits of -2147483648 get through the loop. Testing after
  // each digit also keeps v far from the int64 limit, however long the field is.
  constexpr int64_t kLimit = static_cast<int64_t>(INT_MAX) + 1;
  int64_t v = 0;
  for (char c : f) {
    if (!IsDigit(c)) NotA("an integer", raw, start, length);
    v = v * 10 + (c - '0');
    if (v > kLimit) NotA("a 32-bit integer", raw, start, length);
  }
  if (negative) v = -v;
  // Catches the one value the loop lets through too far: 2147483648 without a minus sign.
  if (v > INT_MAX) NotA("a 32-bit integer", raw, start, length);
  return static_cast<int>(v);
}

// The field goes to Parse untrimmed, unlike in CutInt and CutFloat, so Parse alone decides about
// white space.
Decimal CutDecimal(const std::string& line, size_t start, size_t length) {
  const std::string_view f = Field(line, start, length);
  try {
    return Decimal::Parse(f);
  } catch (const DecimalError& e) {
    throw RecordError(Where(start, length) + " \"" + std::string(f) + "\" is not a decimal: " + e.what());
  }
}

float CutFloat(const std::string& line, size_t start, size_t length) {
  const std::string_view raw = Field(line, start, length);
  std::string_view f = Trim(raw);
  std::string number;
  if (!f.empty() && (f.front() == '+' || f.front() == '-')) {
    // Only a minus is carried over, because from_chars takes no leading plus: " +1.5 " is
    // converted as "1.5".
    if (f.front() == '-') number += '-';
    f.remove_prefix(1);
  }
  // Check the shape first: from_chars alone would also take "inf" and "nan".
  size_t i = 0, mantissa_digits = 0;
  while (i < f.size() && IsDigit(f[i])) ++i, ++mantissa_digits;
  if (i < f.size() && f[i] == '.') {
    ++i;
    while (i < f.size() && IsDigit(f[i])) ++i, ++mantissa_digits;
  }
  // Digits on either side of the point are enough: "5." and ".5" pass, "." alone does not.
  if (mantissa_digits == 0) NotA("a number", raw, start, length);
  if (i < f.size() && (f[i] == 'e' || f[i] == 'E')) {
    ++i;
    if (i < f.size() && (f[i] == '+' || f[i] == '-')) ++i;
    size_t exponent_digits = 0;
    while (i < f.size() && IsDigit(f[i])) ++i, ++exponent_digits;
    if (exponent_digits == 0) NotA("a number", raw, start, length);
  }
  if (i != f.size()) NotA("a number", raw, start, length);
  number += f;

  float value = 0;
  const auto res = std::from_chars(number.data(), number.data() + number.size(), value);
  // A well-shaped number can still fail here, such as "1e99", which no float can hold.
  if (res.ec != std::errc() || res.ptr != number.data() + number.size()) {
    NotA("a number in the range of a float", raw, start, length);
  }
  return value;
}

// ---- Records by layout ----

namespace {

// Replace moves a file from Damaged to KeptAside once its copy exists, and to Good once the new
// content is written. If that write fails, KeptAside stops the next attempt from making a second
// copy.
enum class Health { Good, Damaged, KeptAside };
// What this launch learnt of each file: read or written as good, read as damaged, or the
// damaged file already kept aside. Readers set it on the main thread, the writer thread as it
// writes; every access holds the lock.
std::mutex& Lock() {
  static std::mutex m;
  return m;
}
std::map<std::string, Health>& Healths() {
  static std::map<std::string, Health> h;
  return h;
}
// Paths whose trouble has been logged in this launch. A previous-save path goes in as well when
// its copy could not be made, so the two kinds of message do not silence each other.
std::set<std::string>& Logged() {
  static std::set<std::string> s;
  return s;
}
// Lines the writer thread has for the log; the main thread writes them (Poll).
std::vector<std::string>& Reports() {
  static std::vector<std::string> r;
  return r;
}
// While this is null, Write replaces the file on the caller's thread and Report logs directly.
WriterThread*& Writer() {
  static WriterThread* w = nullptr;
  return w;
}

// Takes the lock itself when a writer is set. The mutex is not recursive, so a caller that already
// holds it would deadlock.
void Report(std::string line) {
  if (Writer()) {
    std::lock_guard<std::mutex> lock(Lock());
    Reports().push_back(std::move(line));
  } else {
    Com01::ShowLog(line, true, 1);
  }
}

// Limits the stored texts only. problemCount_ goes on counting, which lets Finish say how many
// more there were.
constexpr size_t kProblemsShown = 6;

// The slash stays in the result: "/saves/a.icfg" gives "/a.icfg".
std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash);
}

// A field's text for a log line: printable characters only, and not too long.
std::string Shown(std::string_view raw) {
  std::string out;
  for (char c : raw.substr(0, 24)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
  if (raw.size() > 24) out += "...";
  return out;
}

// A width of 3 gives 999. The loop stops at 18 digits because 10 to the 19th no longer fits a long
// long.
long long WidthMax(size_t width) {
  long long m = 1;
  for (size_t i = 0; i < width && i < 18; ++i) m *= 10;
  return m - 1;
}

// The longest file a layout allows: every record enciphered (or plain, with the cipher off),
// with a break after each.
size_t MaxBytes(const RecordLayout& layout) {
  // Every three bytes take four characters, rounded up. A length of 100 gives 32 + 96 = 128 bytes,
  // (128 + 2) / 3 = 43 groups and so 172 characters.
  const size_t enciphered = 4 * ((32 + 16 * (layout.length / 16) + 2) / 3);
  return layout.maxRecords * (std::max(enciphered, layout.length) + 2) + 1024;
}

}  // namespace

// The accessors rely on Cut giving every value array one entry per field, so an index that passes
// Valid is in range for all of them. The cast loses nothing, as the value came from CutInt.
int Record::Int(size_t field, int fallback) const { return Valid(field) ? static_cast<int>(ints_[field]) : fallback; }
Decimal Record::Dec(size_t field, const Decimal& fallback) const { return Valid(field) ? decimals_[field] : fallback; }
float Record::Seconds(size_t field, float fallback) const { return Valid(field) ? floats_[field] : fallback; }
bool Record::Flag(size_t field, bool fallback) const { return Valid(field) ? ints_[field] == 1 : fallback; }
std::string Record::Digits(size_t field, const std::string& fallback) const {
  return Valid(field) ? texts_[field] : fallback;
}
// Absent fields do not count against a record, so a line of an older, shorter layout is still
// good.
bool Record::Good() const {
  if (!readable || tooLong_) return false;
  for (State s : state_)
    if (s == State::Damaged) return false;
  return true;
}

// The layout is kept by reference and has to outlive the reader. A missing file leaves exists_
// false, and Finish then does nothing. One good record is enough to stay with the main file, and
// its other lines keep their damage.
SaveReader::SaveReader(const std::string& path, const RecordLayout& layout) : path_(path), layout_(layout) {
  SaveFile::Flush();  // what the game wrote is what it reads
  if (files::KindOf(path) == files::Kind::Missing) return;
  exists_ = true;
  Load(path, false);
  for (const Record& r : records_)
    if (r.Good()) return;
  // Nothing of the main file is usable: its previous generation stands in when it reads well.
  const std::string previous = SaveFile::PreviousOf(path);
  if (files::KindOf(previous) == files::Kind::Regular) {
    // Load and Cut write into the same members for either file, so the main file's findings are
    // put away first. They come back afterwards whatever the outcome, and the previous file's own
    // problems are dropped: the log line is about the main file.
    std::vector<Record> mine = std::move(records_);
    std::vector<std::string> problems = std::move(problems_);
    const size_t count = problemCount_;
    records_.clear();
    problems_.clear();
    Load(previous, true);
    // Stricter than for the main file: one bad record, or no record at all, rules the previous
    // save out.
    bool allGood = !records_.empty();
    for (const Record& r : records_) allGood = allGood && r.Good();
    problems_ = std::move(problems);
    problemCount_ = count;
    if (allGood) {
      restored_ = true;
      return;
    }
    // The main file's lines return because a readable line with damaged fields can still supply
    // its valid ones.
    records_ = std::move(mine);
    Note(0, "the previous save does not read well either");
  }
  whollyDamaged_ = true;
  // An empty file with no previous save beside it has raised no problem so far. Without this note
  // Finish would mark it as good.
  if (records_.empty()) Note(0, "holds no record");
}

// A file that cannot be read leaves records_ empty. For the previous save nothing is noted here,
// since the constructor judges it by its records.
void SaveReader::Load(const std::string& path, bool previous) {
  std::vector<std::string> lines;
  try {
    lines = files::ReadLines(path, MaxBytes(layout_));
  } catch (const std::exception& e) {
    if (!previous) Note(0, e.what());
    return;
  }
  if (lines.size() > layout_.maxRecords) {
    if (!previous) Note(0, std::to_string(lines.size()) + " lines, more than a file of its kind holds");
    // Keeps the first maxRecords lines. The note above already makes the file count as damaged.
    lines.resize(layout_.maxRecords);
  }
  records_.reserve(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    records_.push_back(Cut(int(i + 1), ClsEncrypt::Decrypt_AES(lines[i])));
  }
}

// Always returns a record, even for a hopeless line, so that records_ keeps one entry per line.
// The arrays are filled before the early returns: every field of such a record is Absent and its
// accessors give the fallback.
Record SaveReader::Cut(int line, const std::string& text) {
  Record r;
  r.line = line;
  r.text = text;
  const size_t n = layout_.fields.size();
  r.state_.assign(n, Record::State::Absent);
  r.ints_.assign(n, 0);
  r.decimals_.assign(n, Decimal());
  r.floats_.assign(n, 0.f);
  r.texts_.assign(n, std::string());
  if (text.empty()) {
    Note(line, "does not decipher");
    return r;
  }
  if (text.size() < layout_.shortest) {
    Note(line, "is " + std::to_string(text.size()) + " characters long, shorter than a record (" +
                   std::to_string(layout_.shortest) + ")");
    return r;
  }
  r.readable = true;
  r.tooLong_ = text.size() > layout_.length;
  if (r.tooLong_)
    Note(line, "is " + std::to_string(text.size()) + " characters long, longer than a record (" +
                   std::to_string(layout_.length) + "); the rest is ignored");
  for (size_t i = 0; i < n; ++i) {
    const FieldSpec& f = layout_.fields[i];
    // In a text of 40 characters a field starting at 40 is Absent, which is no damage. One
    // starting at 38 with a width of 4 is there but cut short, which is.
    if (f.start >= text.size()) continue;  // an older layout ends before this field
    const std::string_view raw = std::string_view(text).substr(f.start, f.width);
    std::string why;
    if (raw.size() < f.width) {
      why = "is cut short";
    } else {
      // Tells the catch below which step threw: the conversion itself, or the trial formatting
      // after it.
      bool converted = false;
      try {
        switch (f.type) {
          case FieldType::Int: {
            const long long v = CutInt(text, f.start, f.width);
            converted = true;
            // A negative minimum is raised to 0 because FmtInt cannot write a negative value.
            const long long lo = std::max(0LL, f.min);
            // In a field of width 3, a max of 500 stays 500, a max of 5000 becomes 999, and a
            // negative max means 999.
            const long long hi = f.max < 0 ? WidthMax(f.width) : std::min(f.max, WidthMax(f.width));
            if (v < lo || v > hi)
              why = "is outside " + std::to_string(lo) + " to " + std::to_string(hi);
            else
              r.ints_[i] = v;
            break;
          }
          case FieldType::Decimal: {
            const Decimal v = CutDecimal(text, f.start, f.width);
            converted = true;
            if (v < Decimal(0)) {
              why = "is negative";
            } else {
              FmtDecimal(v, int(f.width));  // what is read must be writable again
              r.decimals_[i] = v;
            }
            break;
          }
          case FieldType::Seconds: {
            const float v = CutFloat(text, f.start, f.width);
            converted = true;
            // Called only for its exception. "1e9" in a field of width 3 converts, but would need
            // ten digits when saved, so it counts as damaged.
            FmtFloat(v, int(f.width));
            r.floats_[i] = v;
            break;
          }
          case FieldType::Flag:
            // The writer puts "0" or "1"; anything else is damage, not a "false".
            if (raw != "0" && raw != "1") why = "is not 0 or 1";
            r.ints_[i] = raw == "1" ? 1 : 0;
            break;
          case FieldType::Digits:
            for (char c : raw)
              if (c < '0' || c > '9') why = "is not all digits";
            r.texts_[i] = std::string(raw);
            break;
        }
      } catch (const std::exception& e) {
        why = converted ? std::string("cannot be written back: ") + e.what() : "is not a number";
      }
    }
    if (why.empty()) {
      r.state_[i] = Record::State::Valid;
    } else {
      // The value arrays may already hold something for this field, but the accessors look at the
      // state first and return the fallback.
      r.state_[i] = Record::State::Damaged;
      Note(line, std::string(f.name) + " \"" + Shown(raw) + "\" " + why);
    }
  }
  return r;
}

// A readable line replaces the choice only while no good one has been found: good then damaged
// picks the first, damaged twice picks the second. The pointer leads into records_ and holds only
// while that vector is unchanged. Call this before Finish, or the note about extra lines is not
// logged.
const Record* SaveReader::SingleRecord() {
  const Record* chosen = nullptr;
  for (const Record& r : records_)
    if (r.Good() || (r.readable && !(chosen && chosen->Good()))) chosen = &r;
  if (records_.size() > 1) Note(0, std::to_string(records_.size()) + " lines where one is written");
  return chosen;
}

// From here on the accessors return the fallback for this field. A field that is already damaged
// is left alone, so one fault is not counted twice.
void SaveReader::Damage(Record& r, size_t field, const std::string& why) {
  if (field >= r.state_.size() || r.state_[field] == Record::State::Damaged) return;
  const FieldSpec& f = layout_.fields[field];
  // The start is checked because substr throws when it lies beyond the end of the text.
  const std::string_view raw =
      f.start < r.text.size() ? std::string_view(r.text).substr(f.start, f.width) : std::string_view();
  r.state_[field] = Record::State::Damaged;
  Note(r.line, std::string(f.name) + " \"" + Shown(raw) + "\" " + why);
}

void SaveReader::Note(int line, const std::string& what) {
  ++problemCount_;
  if (problems_.size() < kProblemsShown) problems_.push_back(line > 0 ? "line " + std::to_string(line) + " " + what : what);
}

// Only the first call has an effect, so problems noted later reach neither the log nor the health
// of the file.
void SaveReader::Finish(const std::string& marker, const std::string& outcome) {
  if (finished_ || !exists_) return;
  finished_ = true;
  const bool damaged = problemCount_ > 0 || restored_;
  std::unique_lock<std::mutex> lock(Lock());
  // A path seen for the first time is entered as Good, the enum's zero value, and then set by the
  // lines below.
  Health& h = Healths()[path_];
  if (!damaged) {
    h = Health::Good;
    return;
  }
  // Once a launch: the damaged file stays as it is until the next save sets it aside.
  if (h != Health::KeptAside) h = Health::Damaged;
  // The health is already updated at this point: a second reader of the same damaged file stays
  // silent but still has the file kept aside.
  if (!Logged().insert(path_).second) return;
  lock.unlock();
  std::string line = marker + BaseName(path_) + " is damaged: ";
  for (size_t i = 0; i < problems_.size(); ++i) line += (i ? "; " : "") + problems_[i];
  // With nine problems, six are spelled out and the line ends in "and 3 more".
  if (problemCount_ > problems_.size()) line += "; and " + std::to_string(problemCount_ - problems_.size()) + " more";
  if (restored_)
    line += "; read from the previous save instead";
  else if (!outcome.empty())
    line += "; " + outcome;
  Com01::ShowLog(line, true, 1);
}

// ---- Whole files ----

namespace {

// Keeps the previous generation or sets a damaged file aside, then replaces the file. Runs
// where the file is written: on the writer thread, or at once. Throws FileError.
void Replace(const std::string& path, const std::string& content) {
  Health health;
  bool known;
  {
    // The health is copied out so that the disk work below runs without the lock. A path that
    // nobody has read or written in this launch is not known, and its file is replaced without any
    // copy.
    std::lock_guard<std::mutex> lock(Lock());
    auto found = Healths().find(path);
    known = found != Healths().end();
    health = known ? found->second : Health::KeptAside;
  }
  const files::Kind kind = files::KindOf(path);
  if (known && health == Health::Damaged && kind != files::Kind::Missing) {
    std::string aside;
    if (kind == files::Kind::Regular) {
      // A copy under a free name: an earlier damaged file kept aside stays too.
      aside = SaveFile::DamagedOf(path);
      // If "x.damaged" is taken, the names "x.damaged-2" to "x.damaged-99" are tried in turn.
      for (int n = 2; files::KindOf(aside) != files::Kind::Missing && n <= 99; ++n)
        aside = SaveFile::DamagedOf(path) + "-" + std::to_string(n);
      files::KeepCopy(path, aside);
    } else {
      // A folder or a link in the file's place: it has to go for the save to land.
      aside = files::MoveAside(path, SaveFile::DamagedOf(path));
    }
    {
      std::lock_guard<std::mutex> lock(Lock());
      // Set before the new content is written, so a failed write does not lead to another copy at
      // the next save.
      Healths()[path] = Health::KeptAside;
    }
    Report("SaveFile::Write " + BaseName(path) + " was damaged and is kept as " + BaseName(aside));
  } else if (known && health == Health::Good && kind == files::Kind::Regular) {
    try {
      files::KeepCopy(path, SaveFile::PreviousOf(path));
    } catch (const std::exception& e) {
      // The previous generation is a safety net; the save itself still goes ahead.
      bool first;
      {
        std::lock_guard<std::mutex> lock(Lock());
        // The lock ends with this block because Report below may need it.
        first = Logged().insert(SaveFile::PreviousOf(path)).second;
      }
      if (first) Report(std::string("SaveFile::Write previous save not kept: ") + e.what());
    }
  }
  // When this throws, the health is not set to Good and the exception goes to the caller: the
  // posted task, or whoever called Write.
  files::WriteAtomic(path, content);
  std::lock_guard<std::mutex> lock(Lock());
  Healths()[path] = Health::Good;
}

}  // namespace

// All records are enciphered and checked before the disk is touched, so one bad record stops the
// save while the old file is still in place.
void SaveFile::Write(const std::string& path, const std::vector<std::string>& records, const std::string& failure) {
  std::string content;
  for (const std::string& record : records) {
    const std::string line = ClsEncrypt::Encrypt_AES(record);
    // Enciphering never yields "" when it works; writing the empty line instead would
    // replace a good save with one that cannot be read.
    if (line.empty() && ClsData::G_EncryptFlag) throw RecordError("a record could not be enciphered");
    // Only possible with the cipher off: a break would split the record in two.
    if (line.find_first_of("\r\n") != std::string::npos) throw RecordError("a record holds a line break");
    content += line;
    content += '\n';
  }
  WriterThread* writer = Writer();
  if (!writer) return Replace(path, content);
  // The task owns copies of the path, the content and the failure text, since the caller's may be
  // gone when it runs. It catches everything because no caller is left to receive an exception.
  writer->Post(path, [path, content = std::move(content), failure] {
    try {
      Replace(path, content);
    } catch (const std::exception& e) {
      Report(failure + e.what());
    }
  });
}

// The reports are logged after a time-out too. Poll belongs to the main thread, and so does this.
bool SaveFile::Flush(double maxSeconds) {
  bool ok = true;
  if (WriterThread* writer = Writer()) {
    ok = writer->Flush(maxSeconds);
    if (!ok)
      Com01::ShowLog("SaveFile::Flush the disk did not take " + std::to_string(writer->pending()) + " saves in " +
                         std::to_string(int(maxSeconds)) + " s; they are still waiting",
                     true, 1);
  }
  Poll();
  return ok;
}

void SaveFile::Poll() {
  std::vector<std::string> lines;
  {
    std::lock_guard<std::mutex> lock(Lock());
    // Swapping empties the list in one step, and the logging then happens without holding up the
    // writer thread.
    lines.swap(Reports());
  }
  for (const std::string& line : lines) Com01::ShowLog(line, true, 1);
}

void SaveFile::SetWriter(WriterThread* writer) {
  // Flush waits on whatever Writer() points to, so it has to run before the pointer changes.
  if (Writer() && Writer() != writer) Flush();
  Writer() = writer;
}

SaveFile::ThreadScope::ThreadScope() : thread_(new WriterThread(true)) { SetWriter(thread_); }

SaveFile::ThreadScope::~ThreadScope() {
  SetWriter(nullptr);  // waits for what is posted
  delete thread_;      // runs anything a time-out left, then ends the thread
  Poll();
}

// Goes around the health map and the layout's size limit: looking into a file this way does not
// change how its next save is handled.
std::optional<std::vector<std::string>> SaveFile::Read(const std::string& path) {
  Flush();
  if (!files::Exists(path)) return std::nullopt;
  std::vector<std::string> lines = files::ReadLines(path);
  for (std::string& line : lines) line = ClsEncrypt::Decrypt_AES(line);
  return lines;
}

bool SaveFile::Remove(const std::string& path) {
  Flush();  // a save still on its way must not bring the file back
  {
    std::lock_guard<std::mutex> lock(Lock());
    // With its health forgotten, the next save of this path starts afresh and keeps no previous
    // generation.
    Healths().erase(path);
  }
  const bool main = files::Remove(path);
  // Kept as a statement of its own: joined to the first call by ||, it would be skipped whenever
  // the main file was deleted.
  const bool previous = files::Remove(PreviousOf(path));
  return main || previous;
}

void SaveFile::StartLaunch(const std::string& folder) {
  // Comes before the clearing, because a save that finished later would put its health back into
  // the map.
  Flush();
  {
    std::lock_guard<std::mutex> lock(Lock());
    Healths().clear();
    Logged().clear();
  }
  const int removed = files::RemoveStaleTemporaries(folder);
  if (removed > 0)
    Com01::ShowLog("SaveFile::StartLaunch removed " + std::to_string(removed) + " unfinished temporary files", true, 2);
}

}  // namespace mk
