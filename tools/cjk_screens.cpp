// Phone-like screens in Japanese, Korean and Simplified and Traditional Chinese, for checking recognition of
// those scripts beyond the bench set's one screen each: app lines in the common CJK sans, regular and bold,
// several sizes, light, dark and light text on a coloured card.
//
//   cjk_screens OUT_DIR
//
// Each screen is OUT_DIR/NAME.png with NAME.json in the bench-data format: every Chinese or Japanese
// character is a word of its own, Korean words are parted by spaces. The screens are the same on every run.
#include "BenchScreen.h"

#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using Word = tools::BenchWord;

struct Language {
    QString code;    // BCP 47
    QString family;  // the font's name for the language's glyph forms
    QStringList lines;
};

// App texts, none of them the bench set's.
const std::vector<Language>& languages() {
    static const std::vector<Language> all{
        {"ja-JP", "Noto Sans CJK JP",
         {"設定", "通知とサウンド", "アカウント情報を確認する", "パスワードを変更", "ログアウトしますか？", "最近の注文",
          "お届け予定日 3月12日(木)", "合計 ¥2,480", "カートに追加", "レビューを書く", "今日の天気は晴れです",
          "東京都渋谷区神南1丁目", "メッセージを送信しました", "写真を共有", "新しいフォルダ", "ダウンロード中 45%",
          "歩数 8,214歩", "次の電車は10分後に到着します", "友だちを招待する", "営業時間 午前9時から午後6時",
          "予約を確定する", "キャンセル", "保存", "編集", "支払い方法を選ぶ", "クーポンを使う", "送料無料",
          "会員登録はこちら", "残高 ¥12,300", "駐車場あり", "画面の明るさ", "言語と地域", "読み込み中です",
          "お気に入りに登録", "おすすめの商品", "ご利用ありがとうございました"}},
        {"ko-KR", "Noto Sans CJK KR",
         {"설정", "알림 및 소리", "계정 정보 확인", "비밀번호 변경", "로그아웃 하시겠습니까?", "최근 주문 내역",
          "배송 예정일 3월 12일", "합계 24,800원", "장바구니에 담기", "리뷰 작성하기", "오늘 날씨는 맑음",
          "서울특별시 강남구 테헤란로", "메시지를 보냈습니다", "사진 공유", "새 폴더 만들기", "다운로드 중 45%",
          "걸음 수 8,214걸음", "다음 열차는 10분 후 도착합니다", "친구 초대하기", "영업시간 오전 9시 오후 6시",
          "예약 확정", "취소", "저장", "편집", "결제 수단 선택", "쿠폰 적용", "배송비 무료", "회원 가입",
          "잔액 12,300원", "주차 가능", "화면 밝기", "언어 및 지역", "불러오는 중입니다", "즐겨찾기에 추가",
          "추천 상품", "이용해 주셔서 감사합니다"}},
        {"zh-CN", "Noto Sans CJK SC",
         {"设置", "通知与声音", "查看账户信息", "修改密码", "确定要退出登录吗？", "最近订单", "预计送达 3月12日 周四",
          "合计 ¥248.00", "加入购物车", "写评价", "今天天气晴朗", "北京市朝阳区建国路88号", "消息已发送", "分享照片",
          "新建文件夹", "正在下载 45%", "步数 8214 步", "下一班列车将在10分钟后到达", "邀请好友", "营业时间 上午9点至下午6点",
          "确认预约", "取消", "保存", "编辑", "选择支付方式", "使用优惠券", "免运费", "注册会员", "余额 ¥123.00",
          "附近有停车场", "屏幕亮度", "语言与地区", "正在加载", "添加到收藏", "为你推荐", "感谢您的使用"}},
        {"zh-TW", "Noto Sans CJK TC",
         {"設定", "通知與聲音", "查看帳戶資訊", "變更密碼", "確定要登出嗎？", "最近訂單", "預計送達 3月12日 週四",
          "合計 NT$1,280", "加入購物車", "撰寫評價", "今天天氣晴朗", "台北市信義區市府路45號", "訊息已傳送", "分享照片",
          "新增資料夾", "正在下載 45%", "步數 8,214 步", "下一班列車將於10分鐘後抵達", "邀請好友", "營業時間 上午9點至下午6點",
          "確認預約", "取消", "儲存", "編輯", "選擇付款方式", "使用優惠券", "免運費", "註冊會員", "餘額 NT$3,200",
          "附近有停車場", "螢幕亮度", "語言與地區", "正在載入", "加入我的最愛", "為你推薦", "感謝您的使用"}},
    };
    return all;
}

struct Look {
    QString name;
    QColor paper, ink, card, cardInk;  // the card's lines are every third one
    bool dark;
};

const std::vector<Look>& looks() {
    static const std::vector<Look> all{
        {"light", QColor(250, 250, 250), QColor(28, 28, 32), QColor(255, 122, 40), QColor(255, 255, 255), false},
        {"dark", QColor(22, 24, 28), QColor(232, 232, 236), QColor(48, 52, 60), QColor(150, 200, 255), true},
        {"card", QColor(242, 244, 248), QColor(60, 64, 72), QColor(30, 110, 230), QColor(255, 255, 255), false},
    };
    return all;
}

// Whether the scorer counts `c` as a word of its own (Chinese characters, kana, CJK signs, full-width forms).
bool ownWord(char32_t c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFF60) ||
           (c >= 0x31F0 && c <= 0x31FF);
}

// Pieces drawn and scored as words: each CJK character alone, other characters in runs.
QStringList pieces(const QString& word) {
    QStringList out;
    QString run;
    for (char32_t c : word.toUcs4()) {
        const QString ch = QString::fromUcs4(&c, 1);
        if (ownWord(c)) {
            if (!run.isEmpty()) out.append(run), run.clear();
            out.append(ch);
        } else {
            run += ch;
        }
    }
    if (!run.isEmpty()) out.append(run);
    return out;
}

tools::BenchScreen drawScreen(const Language& language, const Look& look, int variant) {
    constexpr int width = 1080, margin = 56, lineCount = 16;
    // Sizes of phone text at three pixels a point: captions to titles.
    constexpr int sizes[] = {36, 42, 48, 40, 54, 66, 38, 45};
    tools::BenchScreen screen;
    screen.name = QStringLiteral("cjk-%1-%2").arg(language.code, look.name);
    screen.lang = language.code;
    screen.dark = look.dark;
    screen.image = QImage(width, 2600, QImage::Format_RGB32);
    screen.image.fill(look.paper);
    int y = 90;
    for (int n = 0; n < lineCount; ++n) {
        const QString& text = language.lines[std::size_t((n * 5 + variant * 13) % language.lines.size())];
        QFont font(language.family);
        font.setPixelSize(sizes[(n + variant * 3) % 8]);
        font.setBold((n + variant) % 3 == 0);
        const int indent = n % 4 == 3 ? 180 : 0;
        // A long line takes a smaller size, as an app's would, rather than leave the screen.
        while (QFontMetrics(font).horizontalAdvance(text) > width - 2 * margin - indent)
            font.setPixelSize(font.pixelSize() - 2);
        const QFontMetrics metrics(font);
        const bool onCard = n % 3 == 2;
        if (onCard)
            QPainter(&screen.image)
                .fillRect(QRect(margin / 2, y - 14, width - margin, metrics.height() + 28), look.card);
        const QColor ink = onCard ? look.cardInk : look.ink;
        int x = margin + indent;
        for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const bool korean = language.code.startsWith(QLatin1String("ko"));
            for (const QString& piece : korean ? QStringList{word} : pieces(word)) {
                const QRect box = tools::drawBenchWord(screen.image, piece, font, QPoint(x, y), ink);
                const int advance = metrics.horizontalAdvance(piece);
                if (!box.isEmpty())
                    screen.words.push_back({piece, box, QRect(x, y, advance, metrics.height()), n, font.pixelSize()});
                x += advance;
            }
            x += metrics.horizontalAdvance(QLatin1Char(' '));
        }
        y += metrics.height() + (onCard ? 56 : 40);
    }
    screen.image = screen.image.copy(0, 0, width, std::min(screen.image.height(), y + 60));
    return screen;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: cjk_screens OUT_DIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    int variant = 0;
    for (const Language& language : languages())
        for (const Look& look : looks())
            if (!tools::saveBenchScreen(drawScreen(language, look, variant++), dir)) {
                std::fprintf(stderr, "cjk_screens: can't write to %s\n", argv[1]);
                return 1;
            }
    return 0;
}
