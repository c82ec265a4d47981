#pragma once
// Puts a time zone in force for the whole process while it lives, as the
// seller's system does for the program (TZ, read again by tzset); the zone
// that was in force comes back after, whatever the test did.

#include <stdlib.h>

#include <ctime>
#include <optional>
#include <string>

namespace tesmira::test {

class ZoneInForce {
public:
    explicit ZoneInForce(const char* zone) {
        if (const char* previous = ::getenv("TZ"))
            previous_ = previous;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ZoneInForce() {
        if (previous_)
            ::setenv("TZ", previous_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    ZoneInForce(const ZoneInForce&) = delete;
    ZoneInForce& operator=(const ZoneInForce&) = delete;

private:
    std::optional<std::string> previous_;
};

}  // namespace tesmira::test
