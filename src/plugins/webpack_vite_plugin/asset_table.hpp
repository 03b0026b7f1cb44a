// A bundler's asset table read row by row: each file's sizes in the units the tool wrote, summed per column.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zantibrel::webpack_vite {

// A size as the tool wrote it: the number, the digits after its point and
// the unit ("0.46 kB", "1233kB", "1.2 MiB", "389 B").
struct WrittenSize {
    double value = 0.0;
    std::size_t decimals = 0;
    std::string_view unit;
    bool operator==(const WrittenSize&) const = default;
};

// The size `word` writes, alone ("1233kB") or as a number whose unit is the
// word `next` ("0.46", "kB"); how many words it took, 1 or 2.
struct SizeWords {
    WrittenSize size;
    std::size_t words = 1;
};
std::optional<SizeWords> read_size(std::string_view word, std::string_view next);

// One size of a row, with the label the row writes before it ("gzip:").
struct RowSize {
    std::string_view label;
    WrittenSize size;
};

// A row of an asset table: a file with its sizes, the file first (vite,
// Parcel, Rsbuild, webpack 4) or after its first size (ncc).
struct AssetRow {
    std::vector<RowSize> sizes;
    // Whether the row also gives the time its file took (Parcel).
    bool timed = false;
};
std::optional<AssetRow> read_asset_row(std::string_view line);

// A table's header: no size, a column named "Size".
bool is_asset_header(std::string_view line);

// The sum of sizes, in the unit most of them are written in: the others are
// turned into it where the ratio between the units is sure, and summed apart
// in their own unit otherwise ("2 MiB + 2 MB").
std::string sum_in_written_units(const std::vector<WrittenSize>& sizes);

// The rows of one table, summed column by column.
class AssetTotals {
public:
    // The titles of the header above the rows, when there is one, name
    // the columns the rows do not label.
    explicit AssetTotals(std::string_view header = {});

    void add(const AssetRow& row);
    // "[FRONTEND_ASSETS: 3 items, 100.06 kB total, gzip 32.04 kB]".
    std::string summary() const;

private:
    struct Column {
        std::string label;
        std::vector<WrittenSize> sizes;
    };
    std::vector<std::string_view> titles_;
    std::vector<Column> columns_;
    std::size_t rows_ = 0;
    bool timed_ = false;
};

}  // namespace zantibrel::webpack_vite
