#include "text/picture_format.h"

#include <cmath>

#include "text/decimal_digits.h"

namespace zelk::text {
namespace {

constexpr int kRoundingDigits = 15;

bool isPlaceholder(char c) { return c == '#' || c == '0'; }

// What a pattern asks for: the text around the number and how many digits to show.
struct Picture {
  std::string prefix;  // characters before the first placeholder or point
  std::string suffix;  // characters after the last placeholder or point
  bool hasPoint = false;
  int requiredIntegerDigits = 0;  // "0" placeholders before the point, counted from the first
  int decimals = 0;               // placeholders after the point
  int requiredDecimals = 0;       // decimals up to the last "0" placeholder
};

Picture readPicture(std::string_view pattern) {
  Picture picture;
  const auto first = pattern.find_first_of("#0.");
  if (first == std::string_view::npos) {
    picture.prefix = pattern;
    return picture;
  }
  const auto last = pattern.find_last_of("#0.");
  picture.prefix = pattern.substr(0, first);
  picture.suffix = pattern.substr(last + 1);
  const std::string_view body = pattern.substr(first, last - first + 1);

  const auto point = body.find('.');
  picture.hasPoint = point != std::string_view::npos;
  const std::string_view integerPart = body.substr(0, point);
  const auto firstZero = integerPart.find('0');
  if (firstZero != std::string_view::npos) {
    for (char c : integerPart.substr(firstZero)) picture.requiredIntegerDigits += isPlaceholder(c);
  }
  if (picture.hasPoint) {
    for (char c : body.substr(point + 1)) {
      if (!isPlaceholder(c)) continue;
      ++picture.decimals;
      if (c == '0') picture.requiredDecimals = picture.decimals;
    }
  }
  return picture;
}

// The magnitude times 10^decimals as whole-number digits without leading zeros ("0" for
// zero). Halves are rounded away from zero on the 15-significant-digit text of the value,
// so 0.285 becomes 29 hundredths although its binary value lies just below the half.
std::string scaledDigits(double magnitude, int decimals) {
  detail::DecimalDigits decimal = detail::decimalDigits(magnitude, kRoundingDigits);
  std::string digits = decimal.digits;
  const long keep = static_cast<long>(decimal.exponent) + 1 + decimals;
  if (keep < 0) return "0";
  if (keep >= kRoundingDigits) {
    digits.append(static_cast<std::size_t>(keep - kRoundingDigits), '0');
  } else {
    const bool isRoundedUp = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (isRoundedUp) {
      auto pos = digits.size();
      while (pos > 0 && digits[pos - 1] == '9') digits[--pos] = '0';
      if (pos == 0) {
        digits.insert(digits.begin(), '1');
      } else {
        ++digits[pos - 1];
      }
    }
  }
  const auto firstSignificant = digits.find_first_not_of('0');
  return firstSignificant == std::string::npos ? "0" : digits.substr(firstSignificant);
}

}  // namespace

std::string formatPicture(double value, std::string_view pattern) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";

  const Picture picture = readPicture(pattern);
  std::string digits = scaledDigits(std::fabs(value), picture.decimals);
  const bool isZero = digits == "0";

  const auto decimals = static_cast<std::size_t>(picture.decimals);
  if (digits.size() < decimals + 1) digits.insert(0, decimals + 1 - digits.size(), '0');
  std::string integerDigits = digits.substr(0, digits.size() - decimals);
  std::string fractionDigits = digits.substr(digits.size() - decimals);

  integerDigits.erase(0, integerDigits.find_first_not_of('0'));
  const auto requiredIntegerDigits = static_cast<std::size_t>(picture.requiredIntegerDigits);
  if (integerDigits.size() < requiredIntegerDigits) {
    integerDigits.insert(0, requiredIntegerDigits - integerDigits.size(), '0');
  }
  const auto requiredDecimals = static_cast<std::size_t>(picture.requiredDecimals);
  while (fractionDigits.size() > requiredDecimals && fractionDigits.back() == '0') {
    fractionDigits.pop_back();
  }

  std::string text = value < 0 && !isZero ? "-" : "";
  text += picture.prefix + integerDigits;
  if (picture.hasPoint) text += "." + fractionDigits;
  return text + picture.suffix;
}

}  // namespace zelk::text
