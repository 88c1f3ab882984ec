#pragma once
// The statistics object: the X and Y lists, their summaries, the pair values
// and the four regression models, all recomputed after every change so that
// every reader sees consistent values. The statistics engine hands it every
// key first (KeyHook).
#include "engine/ByteStream.h"
#include "engine/CalcEngine.h"
#include "engine/NumberSettings.h"
#include "engine/SharedTexts.h"
#include "engine/WarningSink.h"
#include "statistics/RegressionModel.h"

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
    // kMaxRecordValues values in the record.
    static constexpr std::uint32_t kMaxRecordValues = 255;
    static constexpr std::size_t kFileReadLimit = 50000;
    static constexpr std::size_t kSummaryCapacity = 1024; // characters, terminator included
    static constexpr std::size_t kFailureBufferCapacity = 200;

    // `selectedModel` names the current model (linear when out of range).
    // The settings, texts and sink must outlive the data set.
    StatDataSet(const NumberSettings& settings, SharedTexts& texts, WarningSink& warnings,
                int selectedModel = kLinear);

    bool filterKey(KeyCode key, double value) override;

    void addX(double v);
    void addY(double v);
    // Appends values to both lists with one recompute (bulk loads).
    void addValues(std::span<const double> xs, std::span<const double> ys);
    void deleteXRange(std::int64_t first, std::int64_t last);
    void deleteYRange(std::int64_t first, std::int64_t last);
    void clearAll();

    std::span<const double> xValues() const { return {x_.data(), nX_}; }
    std::span<const double> yValues() const { return {y_.data(), nY_}; }
    std::uint32_t nX() const { return nX_; }
    std::uint32_t nY() const { return nY_; }
    std::uint32_t capacity() const { return capacity_; }
    std::uint32_t pairCount() const { return pairCount_; }
    double sumXY() const { return sumXY_; }
    const ListSummary& xSummary() const { return xSummary_; }
    const ListSummary& ySummary() const { return ySummary_; }

    // Model by index 0..3 (null outside), and the one the keys use.
    const RegressionModel* model(int index) const;
    const RegressionModel& currentModel() const { return *current_; }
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
    void writeCountTexts();

    // The data-set record at the writer's position.
    void writeRecord(ByteWriter& out) const;
    // Appends the values of a record at the reader's position and recomputes.
    // False, with the position unchanged, when no record starts there. A record
    // cut short keeps the values it holds whole and ends at the last byte.
    bool readRecord(ByteReader& in);
    // The block of the settings file: the record written as above; on reading,
    // the lists are emptied first, then the record (if any) is read.
    void saveState(ByteWriter& out) const { writeRecord(out); }
    void loadState(ByteReader& in);

    // ".tbf" data-set files: exactly one record. loadBytes always replaces the
    // lists; a file that cannot be written or read, or that does not start with
    // a record (an empty or foreign file), changes nothing.
    std::vector<std::uint8_t> recordBytes() const;
    void loadBytes(std::span<const std::uint8_t> bytes);
    bool saveFile(const std::string& path) const;
    FileLoad loadFile(const std::string& path);

private:
    struct Snapshot {
        std::vector<double> x, y;
    };

    void append(bool toX, double v);
    void deleteRange(bool fromX, std::int64_t first, std::int64_t last);
    // `pairsChanged` false: the changed values all lie beyond the pairs, so
    // the pair values and fits, which read only the pairs, stand as they are.
    void recompute(bool xChanged, bool yChanged, bool pairsChanged = true);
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
    void extendSums(const std::vector<double>& values, std::uint32_t n, ListRun& run, ListSummary& out);
    void extendPairSums();
    // Edits that change values from index `keep` on take the running sums
    // back to the last checkpoint at or before it.
    void rewindSums(ListRun& run, ListSummary& s, std::uint32_t keep);
    void rewindPairSums(std::uint32_t keep);
    void rewindAllSums();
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
    std::vector<double> weightX_, weightY_;
    // ln of each value (NaN where the value is not positive), kept with the
    // lists so that refitting the logarithmic models after each key takes no
    // logarithms of the whole lists.
    std::vector<double> lnX_, lnY_;
    std::uint32_t nX_ = 0, nY_ = 0;
    std::uint32_t pairCount_ = 0;
    ListSummary xSummary_, ySummary_;
    double sumXY_ = 0;

    // Every first-pass sum runs in index order from 0, so while a list only
    // grows at its end its sums are carried forward by one addition per new
    // value instead of a pass over all of them; the bits are the same. The
    // state after every kCheckpointStep-th value is kept, so that an edit at
    // index k resumes from the checkpoint before k instead of from 0.
    static constexpr std::uint32_t kCheckpointStep = 256;
    ListRun xRun_, yRun_;
    PairSums pairSums_; // sumXY_ runs with it
    std::vector<RunningPairSums> pairCheckpoints_;
    std::uint32_t weightsUsed_ = 0; // the weights from here on are 0

    LinearModel linear_;
    LogarithmicModel logarithmic_;
    ExponentialModel exponential_;
    PowerModel power_;
    std::array<RegressionModel*, 4> models_;
    RegressionModel* current_;

    std::optional<Snapshot> snapshot_;
};

} // namespace tb
