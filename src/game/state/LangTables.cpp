// UTF-8 source. Each entry sits on its own line with its number, so entry i can be
// compared across the four languages at a glance.
//
// std::to_array deduces the length from the list, so a table with a missing or an
// extra entry does not compile instead of shifting every text after it.

#include "game/state/LangTables.h"

namespace mk::lang {

// The views point at string literals, which last for the whole run, so copying a table copies no
// text. Because neighbouring literals join, a forgotten comma leaves the list one entry short and
// stops the build. The length check sees only the count: two swapped entries still compile, and so
// does a new entry in the middle of all four tables once the count is raised. LanguageUnits reads
// 23 to 26 by number, so an entry inserted at 10 would give it those now at 22 to 25, with the
// restart question as the day word. Add new entries at the end.
const TextTable Lang_E = std::to_array<std::string_view>({
    "Factory",  // 0
    "Click on the boost will shorten your research time",  // 1
    "You can rotate the work cell by clicking the cell",  // 2
    "Click cell to delete the work cell",  // 3
    "The study is complete. Click for next study.",  // 4
    "can not build a factory.",  // 5
    "Start building the factory",  // 6
    "The factory is under construction.",  // 7
    "Factory construction completed",  // 8
    "Click the booster to build the factory quickly",  // 9
    "When you watch your ad, your earnings will double for 3 hours.",  // 10
    "You can get @@@ when you watch the advertisement.",  // 11
    "During the break, Your income increased by @@@.",  // 12
    "When you watch your ad, your earnings will double.",  // 13
    "Layout",  // 14
    "Blueprint",  // 15
    "This is where basic materials are entered.",  // 16
    "Materials, and goods. I get income when materials and products arrive here.",  // 17
    "Move the material.",  // 18
    "Moves a specific material left and right.",  // 19
    "We combine materials to produce products.",  // 20
    "No more items to study.",  // 21
    "Restart the game.  If you restart, you will not be able to recover the previous data.  Do you want to restart it?",  // 22
    "D",  // 23
    "H",  // 24
    "M",  // 25
    "S",  // 26
    "Are you sure you want to quit the game?",  // 27
    "Select an empty cell to install the working cell.",  // 28
    "Purchase Cost",  // 29
    "Produce the product by arranging necessary facilities in the assembly plant",  // 30
    "It is income earned in one minute at the factory.",  // 31
    "You can see game methods and product design.",  // 32
    "It is a booster that doubles the income of the factory",  // 33
    "You can watch your ads and earn money.",  // 34
    "It is a facility where facilities are placed in the factory.",  // 35
    "It is the button to place the equipment in the factory.",  // 36
    "This button is used to rotate the equipment.",  // 37
    "This button is used to remove equipment.",  // 38
    "Game setting, leaderboard, etc.",  // 39
    "It is a button to research and develop to produce products.",  // 40
    "This button is used to move to another factory.",  // 41
    "It is a method of arranging the necessary equipment in Mekanova.",  // 42
    "Click Create Button.",  // 43
    "Click on the equipment to be created",  // 44
    "The selected equipment is displayed",  // 45
    "Select the cell to install.",  // 46
    "Click OK Button",  // 47
    "Creation is complete",  // 48
    "It is a method of producing products at Mekanova.",  // 49
    "Select the Item to be worn (OK Button Click after selecting Item)",  // 50
    "Rotate the equipment to select the direction of movement of the item",  // 51
    "You can also branch the flow of items.",  // 52
    "Select the product to be produced (OK Button Click after selecting the product).",  // 53
    "You move your goods to the factory and earn income.",  // 54
    "A new version has been released. Proceed after UpGrade.",  // 55
    "A new version has been released.Do you want to Upgrade?",  // 56
    "You do not have enough money.",  // 57
    "Build the factory first and proceed.",  // 58
    "complex",  // 59
    "To produce @@@, research and develop first.",  // 60
    "@@@ To build a factory, produce ### first.",  // 61
    "",  // 62
    "@@@ is not a product",  // 63
    "The complex factory can produce all products.",  // 64
    "Even if the game ends, money comes in.",  // 65
    "Sell a lot of products, earn money and raise your leaderboard rank",  // 66
    "You sold @@@ and earned ###.",  // 67
    "@@@ is not a product by ### factory",  // 68
    "The order of selecting the products to be produced.",  // 69
    "Select production cell.",  // 70
    "Click on the image to select (change) the item.",  // 71
    "Select the product to be produced.",  // 72
    "Products to be produced are displayed.",  // 73
    "Click the OK button to complete product selection.",  // 74
    "When you watch your ad, the speed doubles for 3 hours.",  // 75
    "Item has been moved to the wrong place.(@@@)",  // 76
    "Current Gold",  // 77
    "Idle Gold",  // 78
    "Per Minute Gold",  // 79
    "Total game time",  // 80
    "Factory uptime",  // 81
    "Union strengthening",  // 82
    "Strengthen brand",  // 83
    "Increase the amount of gold you can earn when you stop playing.",  // 84
    "Increase revenue when selling products.",  // 85
    "Complete the previous Research.",  // 86
    "Not yet available.",  // 87
    "You can not watch ads right now.",  // 88
});

// Here 23 to 26 are words, not letters: DurationText sets each straight after its number, so 97200
// seconds read "1일 3시간" where the English table gives "1D 3H". The Korean particle after a name
// depends on how the name ends, so the texts write both forms, as in @@@을(를); keep the pair when
// rewording. Placeholders must match the English table entry by entry: @@@ in 11, 12, 60, 61, 63,
// 67, 68 and 76, with ### beside it in 61, 67 and 68. Without its mark a text silently loses the
// name or amount, since ReplaceAll finds nothing to replace.
const TextTable Lang_K = std::to_array<std::string_view>({
    "공장",  // 0
    "부스트를 터치하면 연구 시간이 단축됩니다",  // 1
    "셀을 터치하면 작업 셀을 회전할 수 있습니다",  // 2
    "셀을 터치하여 작업 셀을 삭제하세요",  // 3
    "연구가 완료되었습니다. 터치하여 다음 연구를 진행하세요.",  // 4
    "공장을 건설할 수 없습니다.",  // 5
    "공장 건설을 시작하세요",  // 6
    "공장을 건설하는 중입니다.",  // 7
    "공장 건설 완료",  // 8
    "부스터를 터치하면 공장을 빠르게 건설할 수 있습니다",  // 9
    "광고를 시청하면 3시간 동안 수익이 2배가 됩니다.",  // 10
    "광고를 시청하면 @@@을(를) 받을 수 있습니다.",  // 11
    "쉬는 동안 수익이 @@@만큼 증가했습니다.",  // 12
    "광고를 시청하면 수익이 2배가 됩니다.",  // 13
    "배치",  // 14
    "설계도",  // 15
    "기본 재료가 투입되는 곳입니다.",  // 16
    "재료와 상품. 재료와 제품이 이곳에 도착하면 수익을 얻습니다.",  // 17
    "재료를 이동합니다.",  // 18
    "특정 재료를 좌우로 이동시킵니다.",  // 19
    "재료를 조합하여 제품을 생산합니다.",  // 20
    "더 이상 연구할 항목이 없습니다.",  // 21
    "게임을 다시 시작합니다.  다시 시작하면 이전 데이터를 복구할 수 없습니다.  다시 시작하시겠습니까?",  // 22
    "일",  // 23
    "시간",  // 24
    "분",  // 25
    "초",  // 26
    "게임을 종료하시겠습니까?",  // 27
    "작업 셀을 설치할 빈 셀을 선택하세요.",  // 28
    "구매 비용",  // 29
    "조립 공장에 필요한 설비를 배치하여 제품을 생산하세요",  // 30
    "공장에서 1분 동안 얻는 수익입니다.",  // 31
    "게임 방법과 제품 설계를 볼 수 있습니다.",  // 32
    "공장의 수익을 2배로 늘려 주는 부스터입니다",  // 33
    "광고를 시청하고 돈을 벌 수 있습니다.",  // 34
    "공장에 설비를 배치하는 곳입니다.",  // 35
    "공장에 설비를 배치하는 버튼입니다.",  // 36
    "설비를 회전시키는 버튼입니다.",  // 37
    "설비를 제거하는 버튼입니다.",  // 38
    "게임 설정, 리더보드 등입니다.",  // 39
    "제품을 생산하기 위해 연구 개발을 하는 버튼입니다.",  // 40
    "다른 공장으로 이동하는 버튼입니다.",  // 41
    "Mekanova에서 필요한 설비를 배치하는 방법입니다.",  // 42
    "생성 버튼을 터치합니다.",  // 43
    "생성할 설비를 터치합니다",  // 44
    "선택한 설비가 표시됩니다",  // 45
    "설치할 셀을 선택합니다.",  // 46
    "OK 버튼을 터치합니다",  // 47
    "생성 완료",  // 48
    "Mekanova에서 제품을 생산하는 방법입니다.",  // 49
    "투입할 아이템을 선택합니다 (아이템 선택 후 OK 버튼 터치)",  // 50
    "설비를 회전시켜 아이템의 이동 방향을 정합니다",  // 51
    "아이템의 흐름을 나눌 수도 있습니다.",  // 52
    "생산할 제품을 선택합니다 (제품 선택 후 OK 버튼 터치).",  // 53
    "상품을 공장으로 옮겨 수익을 얻습니다.",  // 54
    "새 버전이 출시되었습니다. 업그레이드 후 진행하세요.",  // 55
    "새 버전이 출시되었습니다. 업그레이드하시겠습니까?",  // 56
    "돈이 부족합니다.",  // 57
    "먼저 공장을 건설한 후 진행하세요.",  // 58
    "복합",  // 59
    "@@@을(를) 생산하려면 먼저 연구 개발을 하세요.",  // 60
    "@@@ 공장을 건설하려면 먼저 ###을(를) 생산하세요.",  // 61
    "",  // 62
    "@@@은(는) 제품이 아닙니다",  // 63
    "복합 공장에서는 모든 제품을 생산할 수 있습니다.",  // 64
    "게임을 종료해도 돈이 들어옵니다.",  // 65
    "제품을 많이 팔아 돈을 벌고 리더보드 순위를 올리세요",  // 66
    "@@@을(를) 판매하여 ###을(를) 벌었습니다.",  // 67
    "@@@은(는) ### 공장의 제품이 아닙니다",  // 68
    "생산할 제품을 선택하는 순서입니다.",  // 69
    "생산 셀을 선택합니다.",  // 70
    "이미지를 터치하여 아이템을 선택(변경)합니다.",  // 71
    "생산할 제품을 선택합니다.",  // 72
    "생산할 제품이 표시됩니다.",  // 73
    "OK 버튼을 터치하면 제품 선택이 완료됩니다.",  // 74
    "광고를 시청하면 3시간 동안 속도가 2배가 됩니다.",  // 75
    "아이템이 잘못된 위치로 이동했습니다.(@@@)",  // 76
    "보유 골드",  // 77
    "방치 골드",  // 78
    "분당 골드",  // 79
    "총 게임 시간",  // 80
    "공장 가동 시간",  // 81
    "조합 강화",  // 82
    "브랜드 강화",  // 83
    "게임을 하지 않는 동안 얻는 골드가 늘어납니다.",  // 84
    "제품 판매 시 수익이 늘어납니다.",  // 85
    "이전 연구를 완료하세요.",  // 86
    "아직 이용할 수 없습니다.",  // 87
    "지금은 광고를 시청할 수 없습니다.",  // 88
});

// The placeholders stay in ASCII. The brackets around @@@ in 76 are full-width, but the marks
// inside must not be: ReplaceAll compares bytes, and a full-width @ is three other bytes in UTF-8.
// The search cannot hit the middle of a Japanese character, because the bytes of a multi-byte
// character are 0x80 or above, while @ is 0x40 and # is 0x23. Sizes count bytes as well: "工場" is
// two characters but has size 6, so cutting a text by size may split a character. The time units
// 23 to 26 are the same letters as the defaults of DurationUnits.
const TextTable Lang_J = std::to_array<std::string_view>({
    "工場",  // 0
    "ブーストをタップすると研究時間が短縮されます",  // 1
    "セルをタップすると作業セルを回転できます",  // 2
    "セルをタップして作業セルを削除します",  // 3
    "研究が完了しました。タップして次の研究へ進みます。",  // 4
    "工場を建設できません。",  // 5
    "工場の建設を始めましょう",  // 6
    "工場は建設中です。",  // 7
    "工場の建設が完了しました",  // 8
    "ブースターをタップすると工場を早く建設できます",  // 9
    "広告を視聴すると、3時間収益が2倍になります。",  // 10
    "広告を視聴すると@@@を獲得できます。",  // 11
    "休憩中に収益が@@@増えました。",  // 12
    "広告を視聴すると収益が2倍になります。",  // 13
    "配置",  // 14
    "設計図",  // 15
    "基本素材が投入される場所です。",  // 16
    "素材と商品。素材や製品がここに届くと収益を得られます。",  // 17
    "素材を運びます。",  // 18
    "特定の素材を左右に振り分けます。",  // 19
    "素材を組み合わせて製品を生産します。",  // 20
    "これ以上研究できる項目はありません。",  // 21
    "ゲームをリスタートします。リスタートすると以前のデータは復元できません。リスタートしますか？",  // 22
    "D",  // 23
    "H",  // 24
    "M",  // 25
    "S",  // 26
    "あなたはゲームを終了してもよろしいですか？",  // 27
    "作業セルを設置する空きセルを選択してください。",  // 28
    "購入費用",  // 29
    "組立工場に必要な設備を配置して製品を生産します",  // 30
    "工場で1分間に得られる収益です。",  // 31
    "ゲームの遊び方と製品の設計を確認できます。",  // 32
    "工場の収益を2倍にするブースターです",  // 33
    "広告を視聴してお金を獲得できます。",  // 34
    "工場内に設備を配置する場所です。",  // 35
    "工場に設備を配置するボタンです。",  // 36
    "設備を回転させるボタンです。",  // 37
    "設備を撤去するボタンです。",  // 38
    "ゲーム設定、ランキングなどです。",  // 39
    "製品を生産するための研究開発ボタンです。",  // 40
    "別の工場へ移動するボタンです。",  // 41
    "Mekanovaで必要な設備を配置する方法です。",  // 42
    "作成ボタンをタップします。",  // 43
    "作成する設備をタップします",  // 44
    "選択した設備が表示されます",  // 45
    "設置するセルを選択します。",  // 46
    "OKボタンをタップします",  // 47
    "作成完了",  // 48
    "Mekanovaで製品を生産する方法です。",  // 49
    "投入するアイテムを選択します（アイテム選択後にOKボタンをタップ）",  // 50
    "設備を回転させてアイテムの移動方向を決めます",  // 51
    "アイテムの流れを分岐させることもできます。",  // 52
    "生産する製品を選択します（製品選択後にOKボタンをタップ）。",  // 53
    "商品を工場へ運んで収益を得ます。",  // 54
    "新しいバージョンがリリースされました。アップグレードしてから進めてください。",  // 55
    "新しいバージョンがリリースされました。アップグレードしますか？",  // 56
    "お金が足りません。",  // 57
    "先に工場を建設してから進めてください。",  // 58
    "複合",  // 59
    "@@@を生産するには、先に研究開発を行ってください。",  // 60
    "@@@工場を建設するには、先に###を生産してください。",  // 61
    "",  // 62
    "@@@は製品ではありません",  // 63
    "複合工場ではすべての製品を生産できます。",  // 64
    "ゲームを終了してもお金が入ってきます。",  // 65
    "製品をたくさん売ってお金を稼ぎ、ランキング順位を上げましょう",  // 66
    "@@@を販売して###を獲得しました。",  // 67
    "@@@は###工場の製品ではありません",  // 68
    "生産する製品を選択する手順です。",  // 69
    "生産セルを選択します。",  // 70
    "画像をタップしてアイテムを選択（変更）します。",  // 71
    "生産する製品を選択します。",  // 72
    "生産する製品が表示されます。",  // 73
    "OKボタンをタップすると製品の選択が完了します。",  // 74
    "広告を視聴すると、3時間速度が2倍になります。",  // 75
    "アイテムが間違った場所に移動しました。（@@@）",  // 76
    "所持ゴールド",  // 77
    "放置ゴールド",  // 78
    "毎分ゴールド",  // 79
    "総プレイ時間",  // 80
    "工場稼働時間",  // 81
    "組合強化",  // 82
    "ブランド強化",  // 83
    "プレイしていない間に獲得できるゴールドが増えます。",  // 84
    "製品販売時の収益が増えます。",  // 85
    "前の研究を完了してください。",  // 86
    "まだ利用できません。",  // 87
    "現在、広告を視聴できません。",  // 88
});

// Entries 10 and 75 spell out 3 hours as plain text in all four tables, with no placeholder, so a
// change of that length has to be made in eight texts. Names go in by mark and not by position: in
// 68 @@@ is the product and ### the factory, while in 61 @@@ is the factory and ### the product. A
// rewording may move the marks about but must not exchange them. In 67 @@@ is what was sold and
// ### what it earned, so A and 5 give "你出售了A，获得了5。".
const TextTable Lang_C = std::to_array<std::string_view>({
    "工厂",  // 0
    "点击加速可缩短研究时间",  // 1
    "点击单元格即可旋转工作单元",  // 2
    "点击单元格以删除工作单元",  // 3
    "研究已完成。点击进行下一项研究。",  // 4
    "无法建造工厂。",  // 5
    "开始建造工厂",  // 6
    "工厂正在建造中。",  // 7
    "工厂建造完成",  // 8
    "点击加速即可快速建造工厂",  // 9
    "观看广告后，3小时内收益翻倍。",  // 10
    "观看广告即可获得@@@。",  // 11
    "休息期间，你的收入增加了@@@。",  // 12
    "观看广告后，收益翻倍。",  // 13
    "布局",  // 14
    "蓝图",  // 15
    "这里是投入基础材料的地方。",  // 16
    "材料和商品。材料和产品到达这里即可获得收入。",  // 17
    "运送材料。",  // 18
    "将特定材料向左右分流。",  // 19
    "组合材料以生产产品。",  // 20
    "没有更多可研究的项目了。",  // 21
    "重新开始游戏。重新开始后，将无法恢复之前的数据。确定要重新开始吗？",  // 22
    "D",  // 23
    "H",  // 24
    "M",  // 25
    "S",  // 26
    "你确定要退出游戏吗？",  // 27
    "请选择一个空单元格来放置工作单元。",  // 28
    "购买费用",  // 29
    "在装配工厂中布置所需设备来生产产品",  // 30
    "这是工厂每分钟获得的收入。",  // 31
    "可以查看游戏玩法和产品设计。",  // 32
    "这是能让工厂收入翻倍的加成道具",  // 33
    "观看广告即可赚取金钱。",  // 34
    "这是在工厂中放置设备的区域。",  // 35
    "这是在工厂中放置设备的按钮。",  // 36
    "此按钮用于旋转设备。",  // 37
    "此按钮用于移除设备。",  // 38
    "游戏设置、排行榜等。",  // 39
    "这是进行研发以生产产品的按钮。",  // 40
    "此按钮用于前往其他工厂。",  // 41
    "在Mekanova中布置所需设备的方法。",  // 42
    "点击创建按钮。",  // 43
    "点击要创建的设备",  // 44
    "显示所选设备",  // 45
    "选择要放置的单元格。",  // 46
    "点击OK按钮",  // 47
    "创建完成",  // 48
    "在Mekanova中生产产品的方法。",  // 49
    "选择要投入的物品（选择物品后点击OK按钮）",  // 50
    "旋转设备以选择物品的移动方向",  // 51
    "还可以让物品分流。",  // 52
    "选择要生产的产品（选择产品后点击OK按钮）。",  // 53
    "将商品运到工厂即可获得收入。",  // 54
    "新版本已发布。请升级后继续。",  // 55
    "新版本已发布。是否升级？",  // 56
    "资金不足。",  // 57
    "请先建造工厂再继续。",  // 58
    "综合",  // 59
    "要生产@@@，请先进行研发。",  // 60
    "要建造@@@工厂，请先生产###。",  // 61
    "",  // 62
    "@@@不是产品",  // 63
    "综合工厂可以生产所有产品。",  // 64
    "即使退出游戏，也会有收入进账。",  // 65
    "大量出售产品，赚取金钱，提升排行榜名次",  // 66
    "你出售了@@@，获得了###。",  // 67
    "@@@不是###工厂的产品",  // 68
    "选择要生产的产品的步骤。",  // 69
    "选择生产单元。",  // 70
    "点击图片以选择（更改）物品。",  // 71
    "选择要生产的产品。",  // 72
    "将显示要生产的产品。",  // 73
    "点击OK按钮完成产品选择。",  // 74
    "观看广告后，3小时内速度翻倍。",  // 75
    "物品被移到了错误的位置。（@@@）",  // 76
    "当前金币",  // 77
    "放置金币",  // 78
    "每分钟金币",  // 79
    "总游戏时间",  // 80
    "工厂运行时间",  // 81
    "工会强化",  // 82
    "品牌强化",  // 83
    "增加停止游戏时可获得的金币数量。",  // 84
    "提高出售产品时的收入。",  // 85
    "请先完成上一项研究。",  // 86
    "暂未开放。",  // 87
    "当前无法观看广告。",  // 88
});

// The item names live in the item rows.
const ItemTable LangItem_E = defs::ItemNames(0);
// A const at namespace scope is private to its file unless it was declared extern first, which
// LangTables.h does for the eight tables here. A new table needs its line there as well, or no
// other file can reach it. The argument is the language number, in the same order as the columns
// of the extra texts: 0 English, 1 Korean, 2 Japanese, 3 Chinese.
const ItemTable LangItem_K = defs::ItemNames(1);
// ItemTable holds views, not strings, so the texts that ItemNames points them at must outlive the
// table. The array has kItemCount places in each language, so an item number in range for one
// table is in range for the other three. The range has to be checked before the lookup, since
// operator[] on std::array does not promise to do it.
const ItemTable LangItem_J = defs::ItemNames(2);
// A fifth language needs more than a fifth call here: a text table with its own 89 entries, extern
// declarations for both tables, a fifth column in the extra texts and a higher kLanguages. As long
// as kLanguages stays 4, ExtraText turns language 4 into 0 and shows its texts in English, even if
// the rest of the interface is translated.
const ItemTable LangItem_C = defs::ItemNames(3);

}  // namespace mk::lang
