// Fuzzes the key-script parser of --input: a script is read whole or refused
// with a message naming its line, never half read.
#include "fuzz/fuzz_common.h"

#include <algorithm>
#include <string>
#include <vector>

#include "media/media.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<KeyScriptLine> script;
    std::string error;
    const bool read = ParseKeyScript(text, "fuzz.keys", script, error);
    if (!read) {
        FUZZ_CHECK(script.empty());
        FUZZ_CHECK(error.rfind("fuzz.keys:", 0) == 0);
        return 0;
    }
    FUZZ_CHECK(error.empty());
    std::string again;
    for (size_t n = 0; n < script.size(); ++n) {
        FUZZ_CHECK(script[n].frame >= 0);
        if (n > 0) FUZZ_CHECK(script[n].frame > script[n - 1].frame);
        std::vector<int> keys = script[n].keys;
        std::string names;
        for (int code : keys) {
            const char* name = ScanCodeToKeyName(code);
            FUZZ_CHECK(name != nullptr);
            names += names.empty() ? name : std::string("+") + name;
        }
        std::sort(keys.begin(), keys.end());
        FUZZ_CHECK(std::adjacent_find(keys.begin(), keys.end()) == keys.end());
        again += std::to_string(script[n].frame) + " " + (names.empty() ? "-" : names) + "\n";
    }
    // What was read, written out again, reads back the same.
    std::vector<KeyScriptLine> reread;
    FUZZ_CHECK(ParseKeyScript(again, "again.keys", reread, error));
    FUZZ_CHECK(reread.size() == script.size());
    for (size_t n = 0; n < script.size(); ++n)
        FUZZ_CHECK(reread[n].frame == script[n].frame && reread[n].keys == script[n].keys);
    return 0;
}
