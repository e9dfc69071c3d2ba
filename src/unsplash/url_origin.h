// The origin (scheme, host, port) of an absolute URL, for deciding where the
// access key may go and which addresses from replies may be followed.
#pragma once

#include <optional>
#include <string>

namespace unsplash {

struct Origin {
    std::string scheme;  // lower case
    std::string host;    // lower case
    long port = 0;       // the scheme's default when not written

    bool operator==(const Origin&) const = default;
    bool is_loopback() const;
};

// Nothing for a relative or malformed URL, or one carrying user credentials.
std::optional<Origin> origin_of(const std::string& url);

}  // namespace unsplash
