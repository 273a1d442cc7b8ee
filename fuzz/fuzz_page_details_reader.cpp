// SPDX-License-Identifier: GPL-3.0-or-later
// A page details file is whatever the user chooses in File > Open. Reading it must never
// crash, and a page that was read must save and read back as the same eight fields, so that
// opening and saving never changes a page behind the user's back.

#include "core/page_details/page_details_file.h"
#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>

using namespace pw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const Result<PageDetailsFile> first = decodePageDetails(bytes);
    if (!first) {
        PW_FUZZ_CHECK(!first.errorText().isEmpty());
        return 0;
    }
    PW_FUZZ_CHECK(first.errorText().isEmpty());
    const Result<QByteArray> written = encodePageDetails(first->fields, first->extra);
    // Whatever was read can be written in the same encoding.
    PW_FUZZ_CHECK(fitsEncoding(first->fields, first->extra.format));
    if (!written) {
        // Only a field holding a CR cannot be stored, and a CR always ends a line when read.
        bool hasCR = false;
        for (int line = 0; line < PageDetails::kFieldCount; ++line)
            hasCR = hasCR || first->fields[line].contains(QLatin1Char('\r'));
        PW_FUZZ_CHECK(hasCR);
        return 0;
    }
    const Result<PageDetailsFile> second = decodePageDetails(*written);
    PW_FUZZ_CHECK(second.ok());
    PW_FUZZ_CHECK(second->fields == first->fields);
    PW_FUZZ_CHECK(second->extra.tail == first->extra.tail);
    PW_FUZZ_CHECK(second->extra.format.sameEncoding(first->extra.format));
    // What was written once is written the same way again.
    PW_FUZZ_CHECK(*encodePageDetails(second->fields, second->extra) == *written);
    return 0;
}
