#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace zelk::test {

// The locales whose rules would change a careless program: German writes decimals with a
// comma, Turkish too, and its case rules leave "I" and "i" apart. scripts/setup generates
// both.
inline const std::vector<std::string> kHostileLocales{"de_DE.UTF-8", "tr_TR.UTF-8"};

// Sets the whole C locale for a scope, as Qt or a host program sets it from the user's
// environment, and puts back the locale before. A locale that is not installed fails the
// test rather than letting it pass untried.
class ScopedLocale {
 public:
  explicit ScopedLocale(const std::string& name) : m_before(std::setlocale(LC_ALL, nullptr)) {
    if (std::setlocale(LC_ALL, name.c_str()) == nullptr) {
      ADD_FAILURE() << "the locale " << name << " is not installed (scripts/setup generates it)";
    }
  }
  ~ScopedLocale() { std::setlocale(LC_ALL, m_before.c_str()); }

  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

 private:
  std::string m_before;
};

}  // namespace zelk::test
