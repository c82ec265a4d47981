// An account's text file as any editor may have saved it: it reads in one
// encoding or another, and a text the reader found whole is written back in
// that encoding as the very bytes it came as.

#include "fuzz_input.h"
#include "settings/account_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tesmira;
    fuzz::SlowInputWatch watch(data, size);
    const std::string_view bytes = fuzz::textOf(data, size);
    const AccountText read = readAccountText(bytes);
    if (textFault(read.text).empty()) {
        const auto written = accountTextBytes(read.text, read.encoding);
        fuzz::require(written.has_value(), "a text read whole can be written");
        fuzz::require(*written == bytes, "a text read whole is written back as it came");
    }
    return 0;
}
