#pragma once

#include <string>

namespace zelk::test {

// A project file as the program writes it: a double broken-back concrete box (6 x 4 ft,
// wingwall inlet) with a trapezoidal downstream channel.
inline const std::string kExampleBox =
    "\"Culvert A\",\"Sta 12+50\",\"3/14/2005\"\r\n"
    "50,300,600,2\r\n"
    "0,2,2,2,10,0,.002,.035\r\n"
    "0,0,6,4,\"Wingwall, 1.5:1 Bevel (18-34 deg. Flare)\",.012,.012\r\n"
    "0,100,20,99,120,60,200,58\r\n"
    "2,2,2\r\n";

}  // namespace zelk::test
