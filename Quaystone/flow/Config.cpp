#include "Config.h"

#include <QHashFunctions>

namespace quaystone {

Config::App& Config::app() {
    static App value;
    return value;
}

Config::Onboard& Config::onboard() {
    static Onboard value;
    return value;
}

Config::Review& Config::review() {
    static Review value;
    return value;
}

Config::SparkleConfig& Config::sparkle() {
    static SparkleConfig value;
    return value;
}

Hub& Config::hub() {
    static Hub value;
    return value;
}

QList<Config::Testimonial>& Config::testimonials() {
    static QList<Testimonial> value;
    return value;
}

size_t qHash(const Config::Onboard::Page& page, size_t seed) {
    return qHashMulti(seed, page.imageName, page.title, page.subtitle);
}

}  // namespace quaystone
