#pragma once
// The statistics object: the X and Y lists, their summaries, the pair values
// and the four regression models. The summaries and fits are brought up to
// date when they are next read, not at every added value, so every reader sees
// consistent values and entering a million values costs no million refits. The
// statistics engine hands it every key first (KeyHook).
#include "engine/ByteStream.h"
#include "engine/CalcEngine.h"
#include "engine/NumberSettings.h"
#include "engine/SharedTexts.h"
#include "engine/WarningSink.h"
#include "statistics/RegressionModel.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tb {

// The statistics keypad's codes.
namespace StatKey {
enum : KeyCode {
    Linear = 97, Logarithmic = 98, Exponential = 99, Power = 100,
    CoefficientA = 101, CoefficientB = 102, Correlation = 103,
    AddX = 104, AddY = 105,
    ShowXKeys = 107, ShowYKeys = 108, // 106 is WindowKey::DataPage
    SumXY = 109,
    SumX = 110, SumX2 = 111, MeanX = 112, WeightedMeanX = 113, EstimateX = 114,
    StdDevX = 115, SampleStdDevX = 116, MinX = 117, MaxX = 118, CountX = 119,
    SumY = 120, SumY2 = 121, MeanY = 122, WeightedMeanY = 123, EstimateY = 124,
    StdDevY = 125, SampleStdDevY = 126, MinY = 127, MaxY = 128, CountY = 129,
};
} // namespace StatKey

// What loading a data-set file did; only Loaded changes the lists.
enum class FileLoad { Loaded, Unreadable, NotADataSet };

// Model indices (keypad selector, the selectedModel setting, the plot page).
enum ModelIndex : int { kLinear = 0, kLogarithmic = 1, kExponential = 2, kPower = 3 };

struct ListSummary {
    double sum = 0;
    double sumOfSquares = 0;
    double mean = 0;
    double minimum = 0;
    double maximum = 0;
    double stdDevPopulation = 0;
    double stdDevSample = 0;
    double weightedMean = 0;
};

class StatDataSet final : public KeyHook {
public:
    static constexpr std::uint8_t kRecordMarker = 0x4D; // 'M'
    static constexpr std::uint32_t kCapacityStep = 10;
    // A record's counts are one byte: lists longer than this keep their first
    // kMaxRecordValues values in the record and the rest in the extension that
    // follows it, which a reader of the record alone skips.
    static constexpr std::uint32_t kMaxRecordValues = 255;
    static constexpr std::uint8_t kExtensionTag = 0xE8;
    // ".tbf" files are read whole up to this size (sixteen million values).
    static constexpr std::size_t kFileReadLimit = 256u << 20;
    static constexpr std::size_t kSummaryCapacity = 1024; // characters, terminator included
    static constexpr std::size_t kFailureBufferCapacity = 200;

    // `selectedModel` names the current model (linear when out of range).
    // The settings, texts and sink must outlive the data set.
    StatDataSet(const NumberSettings& settings, SharedTexts& texts, WarningSink& warnings,
                int selectedModel = kLinear);

    bool filterKey(KeyCode key, double value) override;
    // The model keys: the keypad highlights the chosen model even after an error.
    bool clearsError(KeyCode key) const override { return key >= StatKey::Linear && key <= StatKey::Power; }

    void addX(double v);
    void addY(double v);
    // Appends values to both lists with one recompute (bulk loads).
    void addValues(std::span<const double> xs, std::span<const double> ys);
    void deleteXRange(std::int64_t first, std::int64_t last);
    void deleteYRange(std::int64_t first, std::int64_t last);
    void clearAll();
    // Replaces both lists at once (an import): one change, one recompute.
    void replaceValues(std::span<const double> xs, std::span<const double> ys);

    std::span<const double> xValues() const { return {x_.data(), nX_}; }
    std::span<const double> yValues() const { return {y_.data(), nY_}; }
    std::uint32_t nX() const { return nX_; }
    std::uint32_t nY() const { return nY_; }
    std::uint32_t capacity() const { return capacity_; }
    std::uint32_t pairCount() const { return std::min(nX_, nY_); }
    double sumXY() const
    {
        refresh();
        return sumXY_;
    }
    const ListSummary& xSummary() const
    {
        refresh();
        return xSummary_;
    }
    const ListSummary& ySummary() const
    {
        refresh();
        return ySummary_;
    }

    // Model by index 0..3 (null outside), and the one the keys use.
    const RegressionModel* model(int index) const;
    const RegressionModel& currentModel() const
    {
        refresh();
        return *current_;
    }
    int currentModelIndex() const;
    // Makes model `index` current; an index outside 0..3 changes nothing.
    void applySelectedModel(int index);
    std::u16string formulaText(int index) const;
    std::u16string failureMessage(int index) const;

    // The data page's Cancel.
    void takeSnapshot();
    void restoreSnapshot();
    void dropSnapshot();
    bool hasSnapshot() const { return snapshot_.has_value(); }

    // The summary page's text (CR LF lines).
    std::u16string summaryText() const;

    // Rewrites the X and Y counts into resultText2 and resultText3.
    void writeCountTexts() const;

    // The data-set record at the writer's position.
    void writeRecord(ByteWriter& out) const;
    // Appends the values of a record at the reader's position and recomputes.
    // False, with the position unchanged, when no record starts there. A record
    // cut short keeps the values it holds whole and ends at the last byte.
    bool readRecord(ByteReader& in);
    // The values after the first kMaxRecordValues of each list: the tag, the
    // two counts (u32), then the values. Nothing is written when both lists fit
    // the record. Reading appends them to lists that the record filled; false,
    // with the position unchanged, when no extension starts there. One whose
    // counts do not fit its bytes, or that follows a list the record did not
    // fill, is skipped whole.
    void writeExtension(ByteWriter& out) const;
    bool readExtension(ByteReader& in);
    // The block of the settings file: the record written as above; on reading,
    // the lists are emptied first, then the record (if any) is read. The
    // extension is a block of its own after the file's last block.
    void saveState(ByteWriter& out) const { writeRecord(out); }
    void loadState(ByteReader& in);
    void saveExtensionState(ByteWriter& out) const { writeExtension(out); }
    void loadExtensionState(ByteReader& in) { readExtension(in); }

    // ".tbf" data-set files: one record, then the extension when a list is longer.
    std::vector<std::uint8_t> recordBytes() const;
    // The bytes of a record (and extension) in a stream, as the settings file holds it.
    void loadBytes(std::span<const std::uint8_t> bytes);
    // Whether the bytes are a whole data-set file: the marker, counts that
    // agree with the length, the extension's included.
    static bool isDataSetFile(std::span<const std::uint8_t> bytes);
    bool saveFile(const std::string& path) const;
    // A file that cannot be read, or is not a whole data set, leaves the lists as they are.
    FileLoad loadFile(const std::string& path);

private:
    struct Snapshot {
        std::vector<double> x, y;
    };

    void append(bool toX, double v);
    void deleteRange(bool fromX, std::int64_t first, std::int64_t last);
    // Notes a change for the next read and rewrites the counts.
    // `pairsChanged` false: the changed values all lie beyond the pairs, so
    // the pair values and fits, which read only the pairs, stand as they are.
    void recompute(bool xChanged, bool yChanged, bool pairsChanged = true);
    // Brings what changed up to date; every reader of a summary, the pair
    // values or a model calls it first.
    void refresh() const;
    void recomputeNow(bool xChanged, bool yChanged, bool pairsChanged) const;
    // The first pass of a list's summary: sum, squares, minimum, maximum.
    struct RunningSums {
        double sum, squares, lo, hi;
    };
    struct RunningPairSums {
        PairSums sums;
        double products;
    };
    struct ListRun {
        std::uint32_t summed = 0; // the running sums cover values 0..summed-1
        std::vector<RunningSums> checkpoints;
    };
    // Carries the first pass of a list's summary forward to all n values.
    void extendSums(const std::vector<double>& values, std::uint32_t n, ListRun& run, ListSummary& out) const;
    void extendPairSums() const;
    // Edits that change values from index `keep` on take the running sums
    // back to the last checkpoint at or before it.
    void rewindSums(ListRun& run, ListSummary& s, std::uint32_t keep) const;
    void rewindPairSums(std::uint32_t keep) const;
    void rewindAllSums() const;
    void grow();
    void refreshLogs(bool forX, std::uint32_t from);
    // Posts the current model's failure and marks the key as failed; false
    // when the model is available.
    bool failIfUnavailable();

    const NumberSettings& settings_;
    SharedTexts& texts_;
    WarningSink& warnings_;

    std::uint32_t capacity_ = kCapacityStep;
    std::vector<double> x_, y_;
    mutable std::vector<double> weightX_, weightY_;
    // ln of each value (NaN where the value is not positive), kept with the
    // lists so that refitting the logarithmic models after each key takes no
    // logarithms of the whole lists.
    std::vector<double> lnX_, lnY_;
    std::uint32_t nX_ = 0, nY_ = 0;

    // Everything below until the models is derived from the lists and brought
    // up to date by refresh(), from const readers too.
    struct Pending {
        bool x = false, y = false, pairs = false;
    };
    mutable Pending pending_;
    mutable std::uint32_t pairCount_ = 0;
    mutable ListSummary xSummary_, ySummary_;
    mutable double sumXY_ = 0;

    // Every first-pass sum runs in index order from 0, so while a list only
    // grows at its end its sums are carried forward by one addition per new
    // value instead of a pass over all of them; the bits are the same. The
    // state after every kCheckpointStep-th value is kept, so that an edit at
    // index k resumes from the checkpoint before k instead of from 0.
    static constexpr std::uint32_t kCheckpointStep = 256;
    mutable ListRun xRun_, yRun_;
    mutable PairSums pairSums_; // sumXY_ runs with it
    mutable std::vector<RunningPairSums> pairCheckpoints_;
    mutable std::uint32_t weightsUsed_ = 0; // the weights from here on are 0

    LinearModel linear_;
    LogarithmicModel logarithmic_;
    ExponentialModel exponential_;
    PowerModel power_;
    std::array<RegressionModel*, 4> models_;
    RegressionModel* current_;

    std::optional<Snapshot> snapshot_;
};

} // namespace tb
