#pragma once

// Clamping and two-value choices with fixed comparisons, so ties and unordered values (NaN) come out
// the same way every time; std::clamp, std::max and std::min settle those differently.
namespace quaystone {

// lower...upper, lower not above upper.
template <class T>
struct ClosedRange {
    T lower;
    T upper;
};

// m = (upper < value) ? upper : value; then (m >= lower) ? m : lower. NaN comes out as lower.
template <class T>
T clamp(const T& value, const ClosedRange<T>& range) {
    const T& limited = range.upper < value ? range.upper : value;
    return limited >= range.lower ? limited : range.lower;
}

template <class T>
T clamped(const T& value, const ClosedRange<T>& range) {
    return clamp(value, range);
}

// a when a >= b, else b: larger(-0.0, +0.0) is -0.0.
template <class T>
T larger(const T& a, const T& b) {
    return a >= b ? a : b;
}

// a when a < b, else b: smaller(-0.0, +0.0) is +0.0.
template <class T>
T smaller(const T& a, const T& b) {
    return a < b ? a : b;
}

template <class T>
T atLeast(const T& value, const T& bound) {
    return value >= bound ? value : bound;
}

template <class T>
T atMost(const T& value, const T& bound) {
    return value < bound ? value : bound;
}

}  // namespace quaystone
