// The readers of the stage files: bytes in, a result out, nothing else touched.
#include <bit>
#include <cstring>

#include "stage/file_formats.h"

namespace {

uint32_t ReadUint32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

int32_t ReadInt32(const uint8_t* bytes) { return static_cast<int32_t>(ReadUint32(bytes)); }

char16_t ReadUnit(const uint8_t* bytes) { return static_cast<char16_t>(bytes[0] | (bytes[1] << 8)); }

} // namespace

StageFault CheckMapFileHeader(const MapFileHeader& header) {
    if (std::memcmp(header.magic, MapFileMagic, 4) != 0) return StageFault::BadMagic;
    // The grid arrays hold 200 columns of 45 rows; MapReadBuffer 9000 bytes.
    if (header.data_size > StageMapSize || header.rows > StageMapRowsPerColumn || header.columns > StageMapMaxColumns)
        return StageFault::Oversized;
    return StageFault::None;
}

StageFault ParseMapFile(const uint8_t* bytes, size_t size, MapFile& out) {
    out.header = MapFileHeader{};
    out.cells.clear();
    MapFileHeader& header = out.header;
    if (size < 4) return StageFault::BadMagic;
    std::memcpy(header.magic, bytes, 4);
    if (std::memcmp(header.magic, MapFileMagic, 4) != 0) return StageFault::BadMagic;
    // The game reads the three fields and then the cells after the whole
    // header: a file cut inside the format bytes still holds a header when it
    // announces no cells.
    if (size < static_cast<size_t>(MapFileFieldsBytes)) return StageFault::Truncated;
    header.data_size = ReadInt32(bytes + MapFileDataSizeAt);
    header.columns = ReadInt32(bytes + MapFileColumnsAt);
    header.rows = ReadInt32(bytes + MapFileRowsAt);
    const StageFault fault = CheckMapFileHeader(header);
    if (fault != StageFault::None) return fault;
    if (header.data_size > 0) {
        if (size < static_cast<size_t>(MapFileHeaderBytes) + static_cast<size_t>(header.data_size))
            return StageFault::Truncated;
        out.cells.assign(bytes + MapFileHeaderBytes, bytes + MapFileHeaderBytes + header.data_size);
    }
    return StageFault::None;
}

void ParseStageText(const uint8_t* bytes, size_t size, StageTextFile& out) {
    out = StageTextFile{};
    const size_t units = size / 2;
    size_t u = 0;
    if (units > 0 && ReadUnit(bytes) == 0xFEFF) u = 1;
    int field = 0;
    int length = 0;
    bool in_field = false;
    for (; u < units && field < StageTextCount; ++u) {
        const char16_t unit = ReadUnit(bytes + 2 * u);
        const bool separator = unit == u' ' || unit == u'\r' || unit == u'\n';
        if (separator) {
            if (in_field) {
                out.fields[field][length] = 0;
                ++field;
                in_field = false;
            }
            continue;
        }
        if (!in_field) {
            in_field = true;
            length = 0;
        }
        // A field longer than 255 units is cut; the rest of it is skipped.
        if (length < StageTextUnits - 1) out.fields[field][length++] = unit;
    }
    if (in_field && field < StageTextCount) out.fields[field][length] = 0;
}

StageFault ParseStageSet(const uint8_t* bytes, size_t size, StageSetFile& out) {
    if (size < static_cast<size_t>(StageSetFormatWordAt) + 4 || std::memcmp(bytes, StageSetMagic, 4) != 0 ||
        ReadUint32(bytes + StageSetFormatWordAt) != StageSetFormatWord)
        return StageFault::BadMagic;
    if (size < static_cast<size_t>(StageSetFileBytes)) return StageFault::Truncated;
    for (int s = 0; s < SetStageCount; ++s) out.difficulty[s] = ReadInt32(bytes + StageSetDifficultyAt(s));
    // The texts and the grids lie in the file as they lie in memory (on a
    // little-endian machine for the texts): one copy each.
    static_assert(sizeof out.texts == static_cast<size_t>(StageSetMapOffset - StageSetTextOffset));
    static_assert(sizeof out.maps == static_cast<size_t>(StageSetFileBytes - StageSetMapOffset));
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out.texts, bytes + StageSetTextOffset, sizeof out.texts);
    } else {
        for (int s = 0; s < SetStageCount; ++s)
            for (int n = 0; n < StageTextCount; ++n)
                for (int u = 0; u < StageSetTextUnits; ++u)
                    out.texts[s][n][u] = ReadUnit(bytes + StageSetTextAt(s, n) + 2 * u);
    }
    std::memcpy(out.maps, bytes + StageSetMapOffset, sizeof out.maps);
    return StageFault::None;
}
