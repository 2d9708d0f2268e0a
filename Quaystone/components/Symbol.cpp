/*
 * Maps each symbol category to its picker icon name and its symbol names, and builds Symbol lists
 * from them. dataFor holds one static table per category: a base list, plus names added only when
 * OperatingSystemVersion reports 17.0 or later. icon and symbols read that table, while allCases
 * and commonSymbols keep their own lists, built once on first call. Nothing is drawn here: render
 * hands the name to Symbols, which finds the pixels. symbols builds a new list on every call,
 * whereas allCases and commonSymbols return references to the same static list each time.
 */
#include "Symbol.h"

#include "OperatingSystemVersion.h"
#include "Symbols.h"

#include <QVersionNumber>

#include <algorithm>

namespace quaystone {

namespace {
// One category's names. icon is the symbol shown for the category itself, base is always offered,
// and Symbol::symbols appends since17 only on system 17.0 or later.
struct CategoryData {
    const char* icon;
    QStringList base;
    QStringList since17;
};

// Returns a reference to a function-local static, so callers may keep it for the program's
// lifetime. All ten tables are declared before the switch, so the first call, for any category,
// constructs every one of them once; later calls only pick one.
const CategoryData& dataFor(Symbol::Category category) {
    // recent has no names of its own, so Symbol::symbols(recent) is an empty list on any system;
    // only its clock icon comes from this table.
    static const CategoryData recent{"clock", {}, {}};
    // A name may sit in more than one category (car.fill is in both commerce and transport). A
    // category's icon need not be among its names: folder is not in this list, but display is in
    // device's.
    static const CategoryData object{"folder",
                                     {"bookmark.fill",
                                      "backpack.fill",
                                      "folder.fill",
                                      "clipboard.fill",
                                      "tray.fill",
                                      "archivebox.fill",
                                      "doc.fill",
                                      "book.fill",
                                      "menucard.fill",
                                      "magazine.fill",
                                      "greetingcard.fill",
                                      "paperclip",
                                      "link",
                                      "ruler.fill",
                                      "newspaper.fill",
                                      "calendar",
                                      "tag.fill",
                                      "flashlight.on.fill",
                                      "scissors",
                                      "dice.fill",
                                      "pianokeys",
                                      "paintbrush.fill",
                                      "eyedropper.full",
                                      "scroll.fill",
                                      "case.fill",
                                      "suitcase.fill",
                                      "lightbulb.fill",
                                      "humidity.fill",
                                      "balloon.fill",
                                      "frying.pan.fill",
                                      "sofa.fill",
                                      "chart.bar.fill",
                                      "chair.fill",
                                      "tent.fill",
                                      "key.fill",
                                      "lock.fill",
                                      "pin.fill",
                                      "crown.fill",
                                      "tshirt.fill",
                                      "clock.fill",
                                      "hourglass",
                                      "paintpalette",
                                      "checkmark.shield.fill"},
                                     {"sunglasses.fill", "shoe.fill", "wineglass.fill", "mug.fill"}};
    static const CategoryData human{
        "figure.run",
        {"person.fill", "person.2.fill", "person.wave.2.fill", "person.line.dotted.person.fill",
         "figure.roll", "baseball.fill", "football.fill", "hockey.puck.fill", "tennisball.fill",
         "tennis.racket", "trophy.fill", "volleyball.fill", "mic.fill", "message.fill", "phone.fill",
         "video.fill", "hand.wave.fill"},
        {"skateboard.fill", "skis.fill"}};
    static const CategoryData nature{
        "leaf",
        {"sun.min.fill", "sun.max.fill", "moon.fill", "cloud.fill", "cloud.rain.fill", "cloud.snow.fill",
         "cloud.bolt.fill", "wind", "hurricane", "thermometer.low", "snowflake", "tornado",
         "globe.americas.fill", "carrot.fill", "leaf.fill", "fish.fill"},
        {"dog.fill", "cat.fill", "tree.fill"}};
    static const CategoryData health{
        "heart",
        {"list.clipboard.fill", "heart.fill", "lungs.fill", "bandage.fill", "bed.double.fill",
         "facemask.fill", "syringe.fill", "pill.fill", "cross.fill", "pills.fill", "staroflife.fill",
         "ear.fill", "waveform", "eye.fill", "ivfluid.bag.fill"},
        {}};
    static const CategoryData commerce{"cart",
                                       {"bag.fill", "car.fill", "basket.fill", "creditcard.fill",
                                        "giftcard.fill", "dollarsign.circle.fill", "bitcoinsign.square.fill"},
                                       {}};
    static const CategoryData gaming{"gamecontroller",
                                     {"house.fill", "gamecontroller.fill", "playstation.logo", "xbox.logo",
                                      "flag.checkered", "circle.grid.cross.fill", "dpad.fill"},
                                     {"arcade.stick", "pedal.brake.fill"}};
    static const CategoryData device{
        "display",
        {"keyboard.fill",  "scanner.fill", "airtag.fill",       "printer.fill",
         "display",        "pc",           "macpro.gen2.fill",  "macpro.gen1.fill",
         "laptopcomputer", "macmini.fill", "macstudio.fill",    "ipod",
         "iphone",         "ipad",         "magicmouse.fill",   "applewatch.case.inset.filled",
         "airpods",        "airpodsmax",   "earbuds.case.fill", "hifispeaker.fill",
         "av.remote.fill", "tv.fill",      "play.tv.fill",      "externaldrive.fill"},
        {}};
    static const CategoryData camera{
        "camera",
        {"bolt.fill", "camera.fill", "camera.macro", "photo.fill", "square.2.layers.3d.top.filled"},
        {}};
    static const CategoryData transport{
        "car",
        {"firewall.fill", "airplane", "airplane.arrival", "airplane.departure", "car.fill", "bus.fill",
         "tram.fill", "sailboat.fill", "scooter", "bicycle", "train.side.front.car", "cablecar.fill",
         "fuelpump.fill", "flag.2.crossed.fill", "flag.fill"},
        {}};
    // The switch names every enumerator with no default, so a compiler can warn when a category is
    // added without a table.
    switch (category) {
        case Symbol::Category::recent:
            return recent;
        case Symbol::Category::object:
            return object;
        case Symbol::Category::human:
            return human;
        case Symbol::Category::nature:
            return nature;
        case Symbol::Category::health:
            return health;
        case Symbol::Category::commerce:
            return commerce;
        case Symbol::Category::gaming:
            return gaming;
        case Symbol::Category::device:
            return device;
        case Symbol::Category::camera:
            return camera;
        case Symbol::Category::transport:
            return transport;
    }
    // Reached only for a value outside the enumerators, such as one made by a cast; it then falls
    // back to the recent table, whose lists are empty.
    return recent;
}

// Wraps each name in a Symbol, keeping input order and any duplicates; an empty list gives an
// empty list. Reserving first lets the appends fill one allocation.
QList<Symbol> symbolsNamed(const QStringList& names) {
    QList<Symbol> symbols;
    symbols.reserve(names.size());
    for (const QString& name : names) symbols.append(Symbol(name));
    return symbols;
}
}  // namespace

// Passes no device pixel ratio, so Symbols::render uses its default of 1.0 and the image's pixel
// size equals size.
QImage Symbol::render(QSize size, std::optional<QColor> tint) const {
    return Symbols::render(name_, size, tint);
}

// Listed in the enum's declaration order; a new Category must be added here too, or allCases
// leaves it out.
const QList<Symbol::Category>& Symbol::allCases() {
    static const QList<Category> cases{
        Category::recent,   Category::object, Category::human,  Category::nature, Category::health,
        Category::commerce, Category::gaming, Category::device, Category::camera, Category::transport};
    return cases;
}

// Converts the table's Latin-1 literal afresh on each call; for example, icon(Category::human)
// gives the Symbol named figure.run.
Symbol Symbol::icon(Category category) {
    return Symbol(QString::fromLatin1(dataFor(category).icon));
}

// Copies the base names before appending, so the static table never changes. For object that is 43
// names, or 47 with the four since17 names on 17.0 or later. The version is read on every call,
// not cached.
QList<Symbol> Symbol::symbols(Category category) {
    const CategoryData& data = dataFor(category);
    QStringList names = data.base;
    // QVersionNumber compares segment by segment: 16.4 is below 17.0 and keeps the base list,
    // while 17.0 itself and 17.1 both add since17.
    if (OperatingSystemVersion::current() >= QVersionNumber(17, 0)) names += data.since17;
    return symbolsNamed(names);
}

// The lambda builds and sorts the list once, on first call; C++ static initialisation makes that
// first run thread-safe. Later calls return a reference to the same list.
const QList<Symbol>& Symbol::commonSymbols() {
    static const QList<Symbol> sorted = [] {
        QList<Symbol> list = symbolsNamed({"airplane",
                                           "applescript.fill",
                                           "archivebox.fill",
                                           "bolt.fill",
                                           "book.fill",
                                           "bookmark.fill",
                                           "books.vertical.fill",
                                           "burst.fill",
                                           "bus.fill",
                                           "car.fill",
                                           "circle.fill",
                                           "cloud.fill",
                                           "comb.fill",
                                           "cross.fill",
                                           "crown.fill",
                                           "cylinder.fill",
                                           "diamond.fill",
                                           "drop.fill",
                                           "flag.fill",
                                           "flame.fill",
                                           "gamecontroller.fill",
                                           "graduationcap.fill",
                                           "hammer.fill",
                                           "hand.thumbsup.fill",
                                           "heart.fill",
                                           "key.fill",
                                           "leaf.fill",
                                           "lightbulb.fill",
                                           "list.bullet",
                                           "lock.fill",
                                           "map.fill",
                                           "moon.fill",
                                           "mustache.fill",
                                           "paintbrush.fill",
                                           "paintbrush.pointed.fill",
                                           "paperplane.fill",
                                           "pause.fill",
                                           "person.fill",
                                           "phone.down.fill",
                                           "pills.fill",
                                           "pin.fill",
                                           "play.fill",
                                           "rectangle.fill",
                                           "rhombus.fill",
                                           "shield.fill",
                                           "square.fill",
                                           "star.fill",
                                           "suit.club.fill",
                                           "suit.spade.fill",
                                           "sun.min.fill",
                                           "trash.fill",
                                           "tv.fill",
                                           "wallet.pass.fill"});
        // Names are plain ASCII, so code-unit order is the byte order of the names.
        std::sort(list.begin(), list.end(),
                  [](const Symbol& a, const Symbol& b) { return a.name() < b.name(); });
        // The sort fixes the order however the names are typed above, so a name added out of place
        // still lands in order.
        return list;
    }();
    return sorted;
}

}  // namespace quaystone
