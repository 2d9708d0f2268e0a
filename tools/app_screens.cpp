// Phone app screens in many languages and scripts, with the ink box of every word, for checking recognition
// on screens it was not tuned on: settings lists, orders, chats, contact lists and cards in light and dark, in the fonts
// this machine has (DejaVu for Latin and Cyrillic, Noto CJK sans and serif for Chinese, Japanese and Korean).
//
//   app_screens OUT_DIR
//
// Each screen is OUT_DIR/NAME.png with NAME.json in the bench-data format; every Chinese or Japanese
// character is a word of its own, as in the bench set.
#include "BenchScreen.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr QSize screenSize(1170, 2532);
constexpr int margin = 60;

struct Row {
    enum class Kind { title, item, note, card, button, theirs, mine, contact, code } kind;
    QString left;
    QString right = {};
};

struct Plan {
    QString name;
    QString lang;
    QString family;
    bool dark;
    std::vector<Row> rows;
};

struct Palette {
    QColor paper, ink, dim, rule, bubble, accent, card;
};

Palette paletteOf(bool dark) {
    if (dark)
        return {QColor(0, 0, 0), QColor(242, 242, 247), QColor(142, 142, 147), QColor(56, 56, 58),
                QColor(44, 44, 46), QColor(10, 132, 255), QColor(214, 92, 20)};
    return {QColor(255, 255, 255), QColor(20, 20, 22), QColor(128, 128, 133), QColor(216, 216, 220),
            QColor(233, 233, 235), QColor(0, 122, 255), QColor(242, 122, 26)};
}

bool standsAlone(char32_t c) {
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF01 && c <= 0xFF60);
}

// The words of `text` as the bench set counts them, each with the index it starts at.
std::vector<std::pair<QString, qsizetype>> wordsOf(const QString& text) {
    std::vector<std::pair<QString, qsizetype>> words;
    QString run;
    qsizetype runStart = 0;
    auto close = [&] {
        if (!run.isEmpty()) words.emplace_back(run, runStart);
        run.clear();
    };
    for (qsizetype i = 0; i < text.size();) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        const qsizetype length = pair ? 2 : 1;
        if (QChar::isSpace(c)) {
            close();
        } else if (standsAlone(c)) {
            close();
            words.emplace_back(text.mid(i, length), i);
        } else {
            if (run.isEmpty()) runStart = i;
            run += text.mid(i, length);
        }
        i += length;
    }
    close();
    return words;
}

class Painter {
public:
    Painter(tools::BenchScreen& screen, const Plan& plan) : screen_(screen), plan_(plan), colours_(paletteOf(plan.dark)) {}

    void paint() {
        screen_.image.fill(colours_.paper);
        text(QStringLiteral("9:41"), font(51, true), QPoint(96, 52), colours_.ink);
        ++line_;
        int y = 190;
        for (const Row& row : plan_.rows) y = place(row, y);
    }

private:
    QFont font(int size, bool bold = false) const {
        QFont f(plan_.family);
        f.setPixelSize(size);
        f.setBold(bold);
        return f;
    }

    int width(const QString& s, const QFont& f) const { return int(std::ceil(QFontMetricsF(f).horizontalAdvance(s))); }

    // Draws `s` with its layout box's top-left at `at`, word by word where the line's layout puts them.
    void text(const QString& s, const QFont& f, QPoint at, const QColor& colour) {
        const QFontMetricsF metrics(f);
        for (const auto& [word, start] : wordsOf(s)) {
            const int x = at.x() + int(std::lround(metrics.horizontalAdvance(s.left(start))));
            const QRect ink = tools::drawBenchWord(screen_.image, word, f, QPoint(x, at.y()), colour);
            if (!ink.isEmpty())
                screen_.words.push_back({word, ink,
                                         QRect(x, at.y(), width(word, f), int(std::ceil(metrics.height()))),
                                         line_, f.pixelSize()});
        }
    }

    void box(const QRect& r, const QColor& fill, int radius) {
        QPainter p(&screen_.image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(r, radius, radius);
    }

    // Lays out one row from `y`; returns where the next starts.
    int place(const Row& row, int y) {
        const int right = screenSize.width() - margin;
        using K = Row::Kind;
        switch (row.kind) {
        case K::title: {
            const QFont f = font(102, true);
            text(row.left, f, QPoint(margin, y), colours_.ink);
            ++line_;
            return y + 170;
        }
        case K::item: {
            const QFont f = font(51);
            text(row.left, f, QPoint(margin, y + 36), colours_.ink);
            if (!row.right.isEmpty()) text(row.right, f, QPoint(right - width(row.right, f), y + 36), colours_.dim);
            ++line_;
            QPainter(&screen_.image).fillRect(QRect(margin, y + 140, right - margin, 2), colours_.rule);
            return y + 142;
        }
        case K::note: {
            const QFont f = font(39);
            text(row.left, f, QPoint(margin, y + 20), colours_.dim);
            ++line_;
            return y + 100;
        }
        case K::card: {
            box(QRect(margin - 12, y + 16, right - margin + 24, 200), colours_.card, 36);
            const QFont big = font(57, true), small = font(42);
            text(row.left, big, QPoint(margin + 36, y + 46), Qt::white);
            ++line_;
            text(row.right, small, QPoint(margin + 36, y + 134), QColor(255, 240, 228));
            ++line_;
            return y + 250;
        }
        case K::button: {
            box(QRect(margin, y + 20, right - margin, 150), colours_.accent, 30);
            const QFont f = font(54, true);
            text(row.left, f, QPoint((screenSize.width() - width(row.left, f)) / 2, y + 58), Qt::white);
            ++line_;
            return y + 200;
        }
        case K::contact: {
            // A disc in a colour of its own holding the person's initials, the name and the last
            // message beside it.
            static const QColor discs[] = {QColor(88, 86, 214), QColor(52, 199, 89), QColor(255, 149, 0),
                                           QColor(255, 59, 48), QColor(0, 122, 255), QColor(175, 82, 222)};
            const QColor disc = discs[std::size_t(contacts_++) % std::size(discs)];
            QString initials;
            for (const QString& part : row.left.split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(0, 2)) initials += part.at(0).toUpper();
            constexpr int diameter = 120;
            {
                QPainter p(&screen_.image);
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(Qt::NoPen);
                p.setBrush(disc);
                p.drawEllipse(QRect(margin, y + 20, diameter, diameter));
            }
            const QFont letters = font(42, true);
            const QFontMetricsF m(letters);
            text(initials, letters,
                 QPoint(margin + (diameter - width(initials, letters)) / 2, y + 20 + int((diameter - m.height()) / 2)), Qt::white);
            ++line_;
            text(row.left, font(51, true), QPoint(margin + diameter + 36, y + 18), colours_.ink);
            ++line_;
            if (!row.right.isEmpty()) text(row.right, font(39), QPoint(margin + diameter + 36, y + 88), colours_.dim);
            ++line_;
            return y + 170;
        }
        case K::code: {
            // A code to copy in a field of its own: bold monospaced type inside a thin border, its
            // caption above.
            text(row.right, font(39), QPoint(margin, y + 10), colours_.dim);
            ++line_;
            QFont mono(QStringLiteral("DejaVu Sans Mono"));
            mono.setPixelSize(50);
            mono.setBold(true);
            const QRect field(margin, y + 70, width(row.left, mono) + 64, 100);
            {
                QPainter p(&screen_.image);
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(QPen(colours_.dim, 2));
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(QRectF(field).adjusted(1, 1, -1, -1), 14, 14);
            }
            text(row.left, mono, QPoint(field.left() + 32, field.top() + int((field.height() - QFontMetricsF(mono).height()) / 2)),
                 colours_.ink);
            ++line_;
            return y + 200;
        }
        case K::theirs:
        case K::mine: {
            const QFont f = font(51);
            const int w = width(row.left, f) + 80;
            const bool mine = row.kind == K::mine;
            const int left = mine ? right - w : margin;
            box(QRect(left, y + 10, w, 120), mine ? colours_.accent : colours_.bubble, 54);
            text(row.left, f, QPoint(left + 40, y + 38), mine ? QColor(Qt::white) : colours_.ink);
            ++line_;
            return y + 150;
        }
        }
        return y;
    }

    tools::BenchScreen& screen_;
    const Plan& plan_;
    Palette colours_;
    int line_ = 0;
    int contacts_ = 0;
};

using K = Row::Kind;

std::vector<Plan> plans() {
    const QString sans = QStringLiteral("DejaVu Sans");
    return {
        {"a01-settings-uk", "uk-UA", sans, false,
         {{K::title, "Налаштування"}, {K::item, "Режим польоту", "Вимкнено"}, {K::item, "Wi-Fi", "Київстар-5G"},
          {K::item, "Сповіщення"}, {K::item, "Звуки та вібрація"}, {K::item, "Екранний час", "2 год 14 хв"},
          {K::note, "Останнє оновлення: сьогодні о 08:15"}, {K::item, "Конфіденційність і безпека"},
          {K::item, "Мова та регіон", "Українська"}, {K::card, "Ваша посилка вже їде", "Нова пошта, відділення №12"},
          {K::button, "Перевірити оновлення"}}},
        {"a02-order-uk-dark", "uk-UA", sans, true,
         {{K::title, "Замовлення"}, {K::item, "Піца з грибами", "245 грн"}, {K::item, "Сирні палички", "120 грн"},
          {K::item, "Доставка", "49 грн"}, {K::item, "Разом", "414 грн"}, {K::note, "Кур'єр: Олексій Ткаченко"},
          {K::theirs, "Буду за десять хвилин"}, {K::mine, "Дякую, чекаю біля під'їзду"},
          {K::card, "Оплачено карткою", "Приватбанк •• 4417"}, {K::button, "Зв'язатися з кур'єром"}}},
        {"a03-chat-ru", "ru-RU", sans, false,
         {{K::title, "Сообщения"}, {K::theirs, "Привет! Ты уже дома?"}, {K::mine, "Да, только что пришёл"},
          {K::theirs, "Завтра встречаемся в семь"}, {K::mine, "Хорошо, возьму билеты"},
          {K::note, "Доставлено вчера в 21:47"}, {K::item, "Анна Смирнова", "+7 916 482 19 35"},
          {K::card, "Напоминание", "Оплатить квартиру до пятницы"}, {K::button, "Ответить"}}},
        {"a04-bank-ru-dark", "ru-RU", sans, true,
         {{K::title, "Мой банк"}, {K::card, "Баланс 48 215,60 ₽", "Дебетовая карта •• 7741"},
          {K::item, "Перевод Ивану", "−2 500 ₽"}, {K::item, "Кофейня на углу", "−340 ₽"},
          {K::item, "Зарплата", "+85 000 ₽"}, {K::item, "Мобильная связь", "−600 ₽"},
          {K::note, "Кешбэк за месяц: 1 240 ₽"}, {K::button, "Пополнить счёт"}}},
        {"a05-settings-ja", "ja-JP", QStringLiteral("Noto Sans CJK JP"), false,
         {{K::title, "設定"}, {K::item, "機内モード", "オフ"}, {K::item, "Wi-Fi", "ホーム回線"},
          {K::item, "通知"}, {K::item, "サウンドと触覚"}, {K::item, "スクリーンタイム", "2時間14分"},
          {K::note, "最終更新：今日 8:15"}, {K::item, "プライバシーとセキュリティ"},
          {K::item, "言語と地域", "日本語"}, {K::card, "お荷物をお届け予定です", "本日 18時〜20時 佐藤様"},
          {K::button, "アップデートを確認"}}},
        {"a06-shop-ja-dark", "ja-JP", QStringLiteral("Noto Sans CJK JP"), true,
         {{K::title, "注文履歴"}, {K::item, "抹茶ラテ", "¥480"}, {K::item, "チーズケーキ", "¥520"},
          {K::item, "送料", "無料"}, {K::item, "合計", "¥1,000"}, {K::note, "ポイントが貯まりました"},
          {K::theirs, "ご注文ありがとうございます"}, {K::mine, "よろしくお願いします"},
          {K::card, "お支払い済み", "クレジットカード 下4桁 4417"}, {K::button, "もう一度注文する"}}},
        {"a07-settings-ko", "ko-KR", QStringLiteral("Noto Sans CJK KR"), false,
         {{K::title, "설정"}, {K::item, "비행기 모드", "끔"}, {K::item, "Wi-Fi", "우리집-5G"},
          {K::item, "알림"}, {K::item, "사운드 및 햅틱"}, {K::item, "스크린 타임", "2시간 14분"},
          {K::note, "마지막 업데이트: 오늘 오전 8:15"}, {K::item, "개인정보 보호 및 보안"},
          {K::item, "언어 및 지역", "한국어"}, {K::card, "택배가 배송 중입니다", "오늘 오후 6시 도착 예정"},
          {K::button, "업데이트 확인"}}},
        {"a08-order-ko-dark", "ko-KR", QStringLiteral("Noto Sans CJK KR"), true,
         {{K::title, "주문 내역"}, {K::item, "불고기 피자", "18,900원"}, {K::item, "감자튀김", "4,500원"},
          {K::item, "배달팁", "2,000원"}, {K::item, "합계", "25,400원"}, {K::note, "김서연 님의 주문"},
          {K::theirs, "곧 도착합니다"}, {K::mine, "문 앞에 놓아 주세요"},
          {K::card, "결제가 완료되었습니다", "신한카드 일시불"}, {K::button, "다시 주문하기"}}},
        {"a09-settings-zh", "zh-CN", QStringLiteral("Noto Sans CJK SC"), false,
         {{K::title, "设置"}, {K::item, "飞行模式", "关闭"}, {K::item, "无线局域网", "家里的网络"},
          {K::item, "通知"}, {K::item, "声音与触感"}, {K::item, "屏幕使用时间", "2小时14分"},
          {K::note, "上次更新：今天 8:15"}, {K::item, "隐私与安全性"}, {K::item, "语言与地区", "简体中文"},
          {K::card, "您的快递正在派送", "顺丰速运 预计今天送达"}, {K::button, "检查更新"}}},
        {"a10-order-zh-dark", "zh-CN", QStringLiteral("Noto Serif CJK SC"), true,
         {{K::title, "我的订单"}, {K::item, "红烧牛肉面", "¥28"}, {K::item, "凉拌黄瓜", "¥12"},
          {K::item, "配送费", "¥5"}, {K::item, "实付款", "¥45"}, {K::note, "骑手王师傅正在赶来"},
          {K::theirs, "您好，马上就到"}, {K::mine, "好的，放在门口就行"},
          {K::card, "支付成功", "招商银行储蓄卡 尾号4417"}, {K::button, "再来一单"}}},
        {"a20-settings-th", "th-TH", QStringLiteral("Loma"), false,
         {{K::title, "การตั้งค่า"}, {K::item, "โหมดเครื่องบิน", "ปิด"}, {K::item, "Wi-Fi", "บ้านของฉัน"},
          {K::item, "การแจ้งเตือน"}, {K::item, "เสียงและการสั่น", "เปิด"}, {K::item, "เวลาหน้าจอ", "2 ชั่วโมง 14 นาที"},
          {K::note, "อัปเดตล่าสุด: วันนี้ 08:15"}, {K::item, "ความเป็นส่วนตัวและความปลอดภัย"},
          {K::item, "ภาษาและภูมิภาค", "ไทย"}, {K::card, "พัสดุของคุณกำลังจัดส่ง", "ไปรษณีย์ไทย สาขาบางรัก"},
          {K::button, "ตรวจสอบการอัปเดต"}}},
        {"a21-order-th-dark", "th-TH", QStringLiteral("Garuda"), true,
         {{K::title, "คำสั่งซื้อ"}, {K::item, "ข้าวผัดกุ้ง", "120 บาท"}, {K::item, "ต้มยำกุ้ง", "180 บาท"},
          {K::item, "ค่าส่ง", "30 บาท"}, {K::item, "รวม", "330 บาท"}, {K::note, "ผู้ส่ง: สมชาย ใจดี"},
          {K::theirs, "กำลังไปส่งครับ"}, {K::mine, "ขอบคุณค่ะ รอหน้าบ้าน"},
          {K::card, "ชำระเงินแล้ว", "บัตรเครดิต •• 4417"}, {K::button, "ติดต่อผู้ส่ง"}}},
        {"a22-chat-th", "th-TH", QStringLiteral("Norasi"), false,
         {{K::title, "ข้อความ"}, {K::theirs, "สวัสดีครับ วันนี้ว่างไหม"}, {K::mine, "ว่างค่ะ เจอกันกี่โมง"},
          {K::theirs, "บ่ายสามโมงที่ร้านกาแฟ"}, {K::mine, "ได้เลย แล้วเจอกันนะ"},
          {K::note, "ส่งแล้ว เมื่อวาน 21:47"}, {K::item, "วิภาวดี ศรีสุข", "081 234 5678"},
          {K::card, "นัดหมาย", "ตรวจสุขภาพประจำปี วันศุกร์"}, {K::button, "ตอบกลับ"}}},
        {"a11-settings-zh-tw", "zh-TW", QStringLiteral("Noto Sans CJK TC"), false,
         {{K::title, "設定"}, {K::item, "飛航模式", "關閉"}, {K::item, "無線區域網路", "家裡的網路"},
          {K::item, "通知"}, {K::item, "聲音與觸覺"}, {K::item, "螢幕使用時間", "2小時14分"},
          {K::note, "上次更新：今天 8:15"}, {K::item, "隱私權與安全性"}, {K::item, "語言與地區", "繁體中文"},
          {K::card, "您的包裹正在配送", "黑貓宅急便 預計今天送達"}, {K::button, "檢查更新"}}},
        {"a12-bank-zh-tw-dark", "zh-TW", QStringLiteral("Noto Sans CJK TC"), true,
         {{K::title, "我的帳戶"}, {K::card, "可用餘額 NT$48,215", "活期儲蓄存款 帳號末四碼 7741"},
          {K::item, "轉帳給陳先生", "-2,500"}, {K::item, "便利商店", "-85"}, {K::item, "薪資入帳", "+52,000"},
          {K::item, "電信費用", "-699"}, {K::note, "本月回饋：新臺幣 240 元"}, {K::button, "立即轉帳"}}},
        {"a13-settings-vi", "vi-VN", sans, false,
         {{K::title, "Cài đặt"}, {K::item, "Chế độ máy bay", "Tắt"}, {K::item, "Wi-Fi", "Nhà của tôi"},
          {K::item, "Thông báo"}, {K::item, "Âm thanh và rung"}, {K::item, "Thời gian sử dụng", "2 giờ 14 phút"},
          {K::note, "Cập nhật lần cuối: hôm nay lúc 8:15"}, {K::item, "Quyền riêng tư và bảo mật"},
          {K::card, "Đơn hàng đang được giao", "Dự kiến nhận trước 18 giờ"}, {K::button, "Kiểm tra cập nhật"}}},
        {"a14-order-de-dark", "de-DE", sans, true,
         {{K::title, "Bestellung"}, {K::item, "Käsespätzle", "12,90 €"}, {K::item, "Apfelschorle", "3,50 €"},
          {K::item, "Liefergebühr", "2,00 €"}, {K::item, "Gesamtsumme", "18,40 €"},
          {K::note, "Fahrer: Jürgen Weiß"}, {K::theirs, "Bin in fünf Minuten da"},
          {K::mine, "Danke, ich warte unten"}, {K::card, "Bezahlt mit Karte", "Sparkasse •• 4417"},
          {K::button, "Erneut bestellen"}}},
        {"a15-chat-fr", "fr-FR", sans, false,
         {{K::title, "Messages"}, {K::theirs, "Tu arrives à quelle heure ?"}, {K::mine, "Vers 19 h, je préviens"},
          {K::theirs, "Parfait, à tout à l'heure"}, {K::note, "Lu hier à 21:47"},
          {K::item, "Élodie Lefèvre", "06 48 27 19 35"}, {K::card, "Rappel", "Payer le loyer avant vendredi"},
          {K::button, "Répondre"}}},
        {"a19-cart-es", "es-ES", sans, false,
         {{K::title, "Tu cesta"}, {K::item, "Zapatillas de trail", "89,90 €"}, {K::item, "Calcetines técnicos", "12,50 €"},
          {K::code, "VERANO-Q7", "Código de descuento"}, {K::note, "Aplica VERANO-Q7 antes de pagar"},
          {K::code, "ES91 2100 0418 4502 0005 1332", "IBAN para la transferencia"},
          {K::item, "Total", "92,34 €"}, {K::button, "Tramitar pedido"}}},
        // Contact lists: each person's initials in a coloured disc beside the name.
        {"a16-contacts-uk", "uk-UA", sans, false,
         {{K::title, "Контакти"}, {K::contact, "Олена Дмитренко", "Добре, до зустрічі о шостій"},
          {K::contact, "Тарас Гнатюк", "Надіслав рахунок на пошту"}, {K::contact, "Соломія Ульяненко", "Дякую!"},
          {K::contact, "Богдан Коваль", "Завтра буду в офісі"}, {K::contact, "Леся Петренко", "Фото з відпустки"},
          {K::contact, "Юрій Шевчук", "Перетелефоную пізніше"}}},
        {"a17-contacts-ru-dark", "ru-RU", sans, true,
         {{K::title, "Чаты"}, {K::contact, "Ольга Денисова", "Встречаемся у метро"},
          {K::contact, "Григорий Тихонов", "Код подтверждения 4817"}, {K::contact, "Светлана Усова", "Хорошо"},
          {K::contact, "Борис Климов", "Отправил документы"}, {K::contact, "Лидия Павлова", "С днём рождения!"}}},
        {"a18-contacts-fr", "fr-FR", sans, false,
         {{K::title, "Contacts"}, {K::contact, "Élodie Lefèvre", "À demain matin"},
          {K::contact, "Karim Benali", "Facture envoyée"}, {K::contact, "Zoé Martin", "Merci beaucoup"},
          {K::contact, "Hugo Petit", "Je rappelle ce soir"}}},
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: app_screens OUT_DIR\n");
        return 2;
    }
    const QString out = app.arguments().at(1);
    if (!QDir().mkpath(out)) return 1;
    for (const Plan& plan : plans()) {
        tools::BenchScreen screen{plan.name, QImage(screenSize, QImage::Format_RGB32), plan.dark, {}, {}, plan.lang};
        Painter(screen, plan).paint();
        if (!tools::saveBenchScreen(screen, out)) {
            std::fprintf(stderr, "app_screens: could not write %s\n", qPrintable(plan.name));
            return 1;
        }
    }
    return 0;
}
