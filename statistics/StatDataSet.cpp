/*
 * Holds two lists of numbers, x and y, and answers statistics keys and readers with sums, means,
 * deviations and four fitted models. An edit updates values and their logarithms together and
 * calls recompute, which only sets pending flags and rewrites the counts; the next reader calls
 * refresh, and recomputeNow does the arithmetic. Running sums survive between refreshes, so an
 * edit to values already summed must rewind them first, while an append need not. Values at the
 * same index in both lists form a pair. A stored record holds up to 255 values per list, an
 * extension the rest.
 */
#include "statistics/StatDataSet.h"

#include "engine/FileIo.h"
#include "engine/DisplayNumber.h"
#include "resources/Resources.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace tb {

namespace {

constexpr std::size_t kLabelCapacity = 29;
// Resource ids in the order of the values array in summaryText, which pairs label i with value i;
// reorder both or neither.
constexpr int kSummaryLabels[9] = {40187, 40188, 40189, 40190, 40191, 40192, 40193, 40194, 40195};

// Zero, negative and NaN input fail the comparison and give NaN, so the log lists keep one entry
// per value and stay aligned by index.
double lnOrNan(double v)
{
    return v > 0 ? std::log(v) : std::numeric_limits<double>::quiet_NaN();
}

std::u16string countText(std::uint32_t n)
{
    // A 32-bit count has at most 10 digits, and to_chars writes no terminator, hence the end
    // pointer.
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    return std::u16string(digits, end);
}

} // namespace

StatDataSet::StatDataSet(const NumberSettings& settings, SharedTexts& texts, WarningSink& warnings,
                         int selectedModel)
    : settings_(settings),
      texts_(texts),
      warnings_(warnings),
      x_(kCapacityStep),
      y_(kCapacityStep),
      weightX_(kCapacityStep),
      weightY_(kCapacityStep),
      lnX_(kCapacityStep),
      lnY_(kCapacityStep),
      models_{&linear_, &logarithmic_, &exponential_, &power_},
      current_(&linear_)
{
    // An index outside 0..3 changes nothing, so the linear model set in the initializer list stays
    // current.
    applySelectedModel(selectedModel);
    recompute(true, true);
}

// ---- keys ----------------------------------------------------------------

bool StatDataSet::failIfUnavailable()
{
    // Reads the current fit without refreshing it, so filterKey must have called refresh before it
    // gets here.
    if (current_->available())
        return false;
    error = true;
    std::u16string text = current_->failureMessage();
    // Leaves room for a terminator: the posted text has at most 199 characters.
    if (text.size() > kFailureBufferCapacity - 1)
        text.resize(kFailureBufferCapacity - 1);
    warnings_.post(text, MessageKind::Warning);
    return true;
}

// Returns true for the keys handled here and false for others, but result and error have been
// reset either way. The refresh below also covers EstimateX (114) and EstimateY (124), which lie
// inside the SumXY to CountY range; the cases read the summaries and the fit directly, so a value
// key outside both ranges would show old numbers.
bool StatDataSet::filterKey(KeyCode key, double value)
{
    result = value;
    error = false;
    // Only the keys that show a value need the summaries (digits pass here too).
    if ((key >= StatKey::CoefficientA && key <= StatKey::Correlation) || (key >= StatKey::SumXY && key <= StatKey::CountY))
        refresh();
    // Stays empty for the model and add keys and when the current model is unavailable; result
    // then remains the value passed in and hasResult is not touched.
    std::optional<double> shown;
    switch (key) {
    case StatKey::Linear:
    case StatKey::Logarithmic:
    case StatKey::Exponential:
    case StatKey::Power:
        // Depends on the four key codes being consecutive and in the order of models_: Exponential
        // is 99 - 97 = 2. No refit is needed, since each refresh of the pairs fits the four models
        // together.
        current_ = models_[key - StatKey::Linear];
        break;
    case StatKey::CoefficientA:
        if (!failIfUnavailable())
            shown = current_->a();
        break;
    case StatKey::CoefficientB:
        if (!failIfUnavailable())
            shown = current_->b();
        break;
    case StatKey::Correlation:
        if (!failIfUnavailable())
            shown = current_->r();
        break;
    case StatKey::EstimateX:
        if (!failIfUnavailable())
            shown = current_->inverse(value);
        break;
    case StatKey::EstimateY:
        if (!failIfUnavailable())
            shown = current_->evaluate(value);
        break;
    case StatKey::AddX: addX(value); break;
    case StatKey::AddY: addY(value); break;
    case StatKey::SumXY: shown = sumXY_; break;
    case StatKey::SumX: shown = xSummary_.sum; break;
    case StatKey::SumX2: shown = xSummary_.sumOfSquares; break;
    case StatKey::MeanX: shown = xSummary_.mean; break;
    case StatKey::WeightedMeanX: shown = xSummary_.weightedMean; break;
    case StatKey::StdDevX: shown = xSummary_.stdDevPopulation; break;
    case StatKey::SampleStdDevX: shown = xSummary_.stdDevSample; break;
    case StatKey::MinX: shown = xSummary_.minimum; break;
    case StatKey::MaxX: shown = xSummary_.maximum; break;
    case StatKey::CountX: shown = static_cast<double>(nX_); break;
    case StatKey::SumY: shown = ySummary_.sum; break;
    case StatKey::SumY2: shown = ySummary_.sumOfSquares; break;
    case StatKey::MeanY: shown = ySummary_.mean; break;
    case StatKey::WeightedMeanY: shown = ySummary_.weightedMean; break;
    case StatKey::StdDevY: shown = ySummary_.stdDevPopulation; break;
    case StatKey::SampleStdDevY: shown = ySummary_.stdDevSample; break;
    case StatKey::MinY: shown = ySummary_.minimum; break;
    case StatKey::MaxY: shown = ySummary_.maximum; break;
    case StatKey::CountY: shown = static_cast<double>(nY_); break;
    default:
        // 106 to 108 belong to the window and the keypad.
        return false;
    }
    if (shown) {
        result = *shown;
        hasResult = true;
    }
    return true;
}

// ---- lists ---------------------------------------------------------------

void StatDataSet::grow()
{
    // The six arrays share one size, so an index below capacity_ is valid in each of them.
    // Resizing can move the storage, which invalidates spans obtained earlier from xValues or
    // yValues.
    capacity_ += kCapacityStep;
    for (auto* v : {&x_, &y_, &weightX_, &weightY_, &lnX_, &lnY_})
        v->resize(capacity_);
}

void StatDataSet::append(bool toX, double v)
{
    std::uint32_t& n = toX ? nX_ : nY_;
    // The list's count has reached the shared capacity: with the initial 10 slots, the eleventh
    // value of either list enlarges the arrays to 20.
    if (n == capacity_)
        grow();
    (toX ? x_ : y_)[n] = v;
    (toX ? lnX_ : lnY_)[n] = lnOrNan(v);
    ++n;
}

void StatDataSet::addX(double v)
{
    append(true, v);
    // The new value matters to the fits only if y already has a partner for it. Going from 2 to 3
    // x values with 3 in y completes a pair; going from 3 to 4 does not.
    recompute(true, false, nX_ <= nY_);
}

void StatDataSet::addY(double v)
{
    append(false, v);
    recompute(false, true, nY_ <= nX_);
}

// The spans must not view this object's own lists, because append may move the storage while they
// are being read.
void StatDataSet::addValues(std::span<const double> xs, std::span<const double> ys)
{
    for (double v : xs)
        append(true, v);
    for (double v : ys)
        append(false, v);
    recompute(!xs.empty(), !ys.empty());
}

void StatDataSet::deleteRange(bool fromX, std::int64_t first, std::int64_t last)
{
    std::uint32_t& n = fromX ? nX_ : nY_;
    if (first < 0 || first >= static_cast<std::int64_t>(n) || first > last)
        return;
    last = std::min<std::int64_t>(last, n - 1);
    // Has to be worked out before the count shrinks, since pairCount() reads the live counts. A
    // deletion starting at or beyond the pair count leaves every pair as it was.
    const bool pairsChanged = first < static_cast<std::int64_t>(pairCount());
    // The logarithms shift along with the values to keep the indices matched. Source and
    // destination may overlap, which std::copy permits because the destination starts earlier.
    for (auto* v : {fromX ? &x_ : &y_, fromX ? &lnX_ : &lnY_})
        std::copy(v->begin() + last + 1, v->begin() + n, v->begin() + first);
    n -= static_cast<std::uint32_t>(last - first + 1);
    if (fromX)
        rewindSums(xRun_, xSummary_, static_cast<std::uint32_t>(first));
    else
        rewindSums(yRun_, ySummary_, static_cast<std::uint32_t>(first));
    // The pair sums rewind whichever list was edited, since one changed side alters the products
    // from that index on.
    rewindPairSums(static_cast<std::uint32_t>(first));
    recompute(fromX, !fromX, pairsChanged);
}

void StatDataSet::deleteXRange(std::int64_t first, std::int64_t last) { deleteRange(true, first, last); }
void StatDataSet::deleteYRange(std::int64_t first, std::int64_t last) { deleteRange(false, first, last); }

void StatDataSet::clearAll()
{
    nX_ = nY_ = 0;
    // Setting the counts to zero does not undo the running sums; without the rewind, values added
    // later would be taken as already summed. The capacity is kept.
    rewindAllSums();
    recompute(true, true);
}

void StatDataSet::replaceValues(std::span<const double> xs, std::span<const double> ys)
{
    // Same rule as clearAll: the rewind must come along with the reset counts, or the new values
    // would inherit sums of the old ones.
    nX_ = nY_ = 0;
    rewindAllSums();
    for (double v : xs)
        append(true, v);
    for (double v : ys)
        append(false, v);
    recompute(true, true);
}

// ---- recompute -----------------------------------------------------------

void StatDataSet::extendSums(const std::vector<double>& v, std::uint32_t n, ListRun& run, ListSummary& s) const
{
    // An emptied list gets a zeroed summary here, deviations included, because the later deviation
    // step skips empty lists.
    if (n == 0) {
        s = ListSummary{};
        rewindSums(run, s, 0);
        return;
    }
    double sum = 0, squares = 0;
    double lo = v[0], hi = v[0];
    // The summary doubles as the carried state: sum, squares, minimum and maximum continue from
    // it, and rewindSums puts checkpoint values back into the same fields. With nothing summed
    // yet, its contents are ignored.
    if (run.summed > 0) {
        sum = s.sum;
        squares = s.sumOfSquares;
        lo = s.minimum;
        hi = s.maximum;
    }
    for (std::uint32_t i = run.summed; i < n; ++i) {
        // Saved before value i is added, so the entry covers exactly the values below i. A list of
        // 600 values leaves two checkpoints, after 256 and after 512 values.
        if (i % kCheckpointStep == 0 && i > 0)
            run.checkpoints.push_back({sum, squares, lo, hi});
        sum += v[i];
        squares += v[i] * v[i];
        if (v[i] < lo)
            lo = v[i];
        if (v[i] > hi)
            hi = v[i];
    }
    run.summed = n;
    s.sum = sum;
    s.sumOfSquares = squares;
    // Equal values have their own value as mean, which the sum times 1/n can
    // miss by an ulp (0.1 three times), leaving them a deviation.
    s.mean = lo == hi ? lo : sum * (1.0 / n);
    s.minimum = lo;
    s.maximum = hi;
}

// Continues from the pairs already summed up to pairCount_, which the caller must have set. sumXY_
// is saved in the same checkpoint as the other pair sums so that both rewind to the same index.
void StatDataSet::extendPairSums() const
{
    for (std::uint32_t i = pairSums_.count; i < pairCount_; ++i) {
        if (i % kCheckpointStep == 0 && i > 0)
            pairCheckpoints_.push_back({pairSums_, sumXY_});
        pairSums_.add(x_[i], y_[i], lnX_[i], lnY_[i]);
        sumXY_ += x_[i] * y_[i];
    }
}

// Keeps sums covering at most the first `keep` values, after which the summary holds an
// intermediate state until extendSums runs again; callers therefore follow with recompute. An edit
// beyond what has been summed needs no rewind.
void StatDataSet::rewindSums(ListRun& run, ListSummary& s, std::uint32_t keep) const
{
    if (keep >= run.summed)
        return;
    // Checkpoint j holds the state after (j + 1) * kCheckpointStep values.
    const std::uint32_t j = keep / kCheckpointStep;
    // Fewer than 256 values are untouched, so no checkpoint applies and the next pass starts from
    // index 0.
    if (j == 0) {
        run.summed = 0;
        run.checkpoints.clear();
        return;
    }
    // For keep = 600, j is 2: checkpoint 1 restores the state after 512 values. It must exist,
    // because more than 600 values were summed and it was saved on reaching index 512.
    const RunningSums& c = run.checkpoints[j - 1];
    s.sum = c.sum;
    s.sumOfSquares = c.squares;
    s.minimum = c.lo;
    s.maximum = c.hi;
    run.summed = j * kCheckpointStep;
    // Drops the restored checkpoint too, since the next pass resumes at its index and saves it
    // again; keeping it would store it twice and shift the later ones.
    run.checkpoints.resize(j - 1);
}

void StatDataSet::rewindPairSums(std::uint32_t keep) const
{
    if (keep >= pairSums_.count)
        return;
    const std::uint32_t j = keep / kCheckpointStep;
    if (j == 0) {
        pairSums_ = PairSums{};
        sumXY_ = 0;
        pairCheckpoints_.clear();
        return;
    }
    pairSums_ = pairCheckpoints_[j - 1].sums;
    sumXY_ = pairCheckpoints_[j - 1].products;
    pairCheckpoints_.resize(j - 1);
}

void StatDataSet::rewindAllSums() const
{
    rewindSums(xRun_, xSummary_, 0);
    rewindSums(yRun_, ySummary_, 0);
    rewindPairSums(0);
}

void StatDataSet::recompute(bool xChanged, bool yChanged, bool pairsChanged)
{
    // Flags accumulate until the next read, so several edits in a row cost one refresh. The count
    // texts need no sums and are written at once.
    pending_.x = pending_.x || xChanged;
    pending_.y = pending_.y || yChanged;
    pending_.pairs = pending_.pairs || pairsChanged;
    writeCountTexts();
}

// Updates mutable members from const readers, so concurrent readers need outside locking even
// though they look read-only. Costs only the flag test when nothing is pending.
void StatDataSet::refresh() const
{
    if (!pending_.x && !pending_.y && !pending_.pairs)
        return;
    const Pending p = pending_;
    pending_ = {};
    recomputeNow(p.x, p.y, p.pairs);
}

void StatDataSet::recomputeNow(bool xChanged, bool yChanged, bool pairsChanged) const
{
    // First pass: carry the running sums forward over the new values.
    if (xChanged)
        extendSums(x_, nX_, xRun_, xSummary_);
    if (yChanged)
        extendSums(y_, nY_, yRun_, ySummary_);

    // Second pass: the deviations about the new means and the weights ride
    // along the fits' pass over the pairs; the deviations of values beyond
    // the pairs (or of all values, when the pairs stand) follow on their own.
    double deviationX = 0, deviationY = 0;
    std::uint32_t deviationsDone = 0;
    if (pairsChanged) {
        pairCount_ = std::min(nX_, nY_);
        // Must precede the riders, which take the reciprocals of the finished pair sums; the means
        // they take come from the first pass above.
        extendPairSums();
        // A zero sum gives infinite weights and a weighted mean that is not finite.
        PairRiders riders{xSummary_.mean, ySummary_.mean, 1.0 / pairSums_.x, 1.0 / pairSums_.y,
                          weightX_.data(), weightY_.data()};
        const RegressionInput input{x_.data(), y_.data(), pairCount_, lnX_.data(), lnY_.data(),
                                    &pairSums_, &riders};
        RegressionModel::fitAll(models_, input);
        // Clears weights left from a longer set of pairs: going from 12 pairs to 9 zeroes indices
        // 9 to 11. When the pairs grow, the range is empty.
        const std::uint32_t stale = std::max(pairCount_, weightsUsed_);
        std::fill(weightX_.begin() + pairCount_, weightX_.begin() + stale, 0.0);
        std::fill(weightY_.begin() + pairCount_, weightY_.begin() + stale, 0.0);
        weightsUsed_ = pairCount_;
        xSummary_.weightedMean = riders.weightedX;
        ySummary_.weightedMean = riders.weightedY;
        deviationX = riders.deviationX;
        deviationY = riders.deviationY;
        deviationsDone = pairCount_;
    }
    // Completes the squared deviations and takes both roots. With 5 x values and 3 pairs just
    // refitted, the riders covered indices 0 to 2 and the loop adds 3 and 4; without a refit it
    // covers the whole list, since a new mean changes every deviation. For 2, 4, 6 the deviation
    // sum is 8, giving sqrt(8/3), about 1.63, for the population and sqrt(8/2) = 2 for the sample.
    auto finish = [deviationsDone](const std::vector<double>& v, std::uint32_t n, double d,
                                   ListSummary& s) {
        if (n == 0)
            return;
        for (std::uint32_t i = deviationsDone; i < n; ++i)
            d += (v[i] - s.mean) * (v[i] - s.mean);
        const double t = 1.0 / n;
        s.stdDevPopulation = std::sqrt(t * d);
        // One value has no sample deviation; 0 is reported instead of dividing by zero.
        s.stdDevSample = n > 1 ? std::sqrt(d / (n - 1)) : 0;
    };
    if (xChanged)
        finish(x_, nX_, deviationX, xSummary_);
    if (yChanged)
        finish(y_, nY_, deviationY, ySummary_);
}

void StatDataSet::writeCountTexts() const
{
    setBufferText(texts_.resultText2, countText(nX_));
    setBufferText(texts_.resultText3, countText(nY_));
}

// ---- models --------------------------------------------------------------

const RegressionModel* StatDataSet::model(int index) const
{
    // The fit behind the returned pointer is current as of this call; after a later edit it stays
    // at the old values until some reader refreshes.
    refresh();
    return index >= 0 && index < 4 ? models_[index] : nullptr;
}

int StatDataSet::currentModelIndex() const
{
    // current_ is only ever set to an entry of models_, so the search succeeds and the result is
    // 0..3.
    return static_cast<int>(std::find(models_.begin(), models_.end(), current_) - models_.begin());
}

void StatDataSet::applySelectedModel(int index)
{
    if (index >= 0 && index < 4)
        current_ = models_[index];
}

std::u16string StatDataSet::formulaText(int index) const
{
    const RegressionModel* m = model(index);
    return m ? m->formulaText(settings_) : std::u16string();
}

std::u16string StatDataSet::failureMessage(int index) const
{
    const RegressionModel* m = model(index);
    return m ? m->failureMessage() : std::u16string();
}

// ---- snapshot ------------------------------------------------------------

void StatDataSet::takeSnapshot()
{
    // Copies the values in use, not the spare capacity, and replaces an earlier snapshot.
    snapshot_ = Snapshot{{x_.begin(), x_.begin() + nX_}, {y_.begin(), y_.begin() + nY_}};
}

void StatDataSet::restoreSnapshot()
{
    if (!snapshot_)
        return;
    // Capacity may grow here but never shrinks; it must suffice for the longer of the two lists
    // before anything is copied.
    while (capacity_ < snapshot_->x.size() || capacity_ < snapshot_->y.size())
        grow();
    std::copy(snapshot_->x.begin(), snapshot_->x.end(), x_.begin());
    std::copy(snapshot_->y.begin(), snapshot_->y.end(), y_.begin());
    nX_ = static_cast<std::uint32_t>(snapshot_->x.size());
    nY_ = static_cast<std::uint32_t>(snapshot_->y.size());
    snapshot_.reset();
    // The snapshot holds no logarithms, so they are rebuilt from the restored values. This has to
    // follow the count assignments, which bound the loop in refreshLogs.
    refreshLogs(true, 0);
    refreshLogs(false, 0);
    rewindAllSums();
    recompute(true, true);
}

void StatDataSet::dropSnapshot()
{
    writeCountTexts();
    // Keeps the lists as edited; a later restoreSnapshot then does nothing.
    snapshot_.reset();
}

void StatDataSet::refreshLogs(bool forX, std::uint32_t from)
{
    const auto& v = forX ? x_ : y_;
    auto& ln = forX ? lnX_ : lnY_;
    const std::uint32_t n = forX ? nX_ : nY_;
    for (std::uint32_t i = from; i < n; ++i)
        ln[i] = lnOrNan(v[i]);
}

// ---- summary text --------------------------------------------------------

std::u16string StatDataSet::summaryText() const
{
    refresh();
    auto number = [this](double v) {
        DisplayNumber d(settings_);
        d.setDouble(v);
        return d.formatResult();
    };
    std::u16string labels[9];
    for (int i = 0; i < 9; ++i)
        labels[i] = res::bufferText(kSummaryLabels[i], kLabelCapacity);

    std::u16string out;
    auto block = [&](std::u16string_view title, std::uint32_t n, const ListSummary& s) {
        out += title;
        out += u"\r\n========\r\n";
        out += u"n = " + number(n) + u"\r\n";
        // An empty list shows only its title and n = 0.
        if (n == 0)
            return;
        // The eighth entry is the population variance, obtained by squaring the deviation.
        const double values[9] = {s.mean,         s.sum,          s.sumOfSquares,
                                  s.minimum,      s.maximum,      s.stdDevPopulation,
                                  s.stdDevSample, s.stdDevPopulation * s.stdDevPopulation,
                                  s.weightedMean};
        for (int i = 0; i < 9; ++i)
            out += labels[i] + u" = " + number(values[i]) + u"\r\n";
    };
    block(u" X Data", nX_, xSummary_);
    out += u"\r\n";
    block(u" Y Data", nY_, ySummary_);
    // Cuts the text to 1023 characters, leaving room for a terminator; the cut may fall inside a
    // line.
    if (out.size() > kSummaryCapacity - 1)
        out.resize(kSummaryCapacity - 1);
    return out;
}

// ---- record and files ----------------------------------------------------

void StatDataSet::writeRecord(ByteWriter& w) const
{
    w.u8(kRecordMarker);
    for (const auto& [values, n] : {std::pair{&x_, nX_}, std::pair{&y_, nY_}}) {
        // The count must fit its byte: a list of 300 values writes 255 here and leaves 45 to
        // writeExtension. Two empty lists give three bytes, the marker and two zero counts.
        const std::uint32_t count = std::min(n, kMaxRecordValues);
        w.u8(static_cast<std::uint8_t>(count));
        for (std::uint32_t i = 0; i < count; ++i)
            w.f64((*values)[i]);
    }
}

// Appends to what the lists hold, so loadState empties them first. Appending only extends the
// sums, so no rewind is needed here.
bool StatDataSet::readRecord(ByteReader& r)
{
    std::uint8_t marker = 0;
    if (!r.peek(marker) || marker != kRecordMarker)
        return false;
    r.u8(marker);
    for (bool toX : {true, false}) {
        std::uint8_t count = 0;
        bool whole = r.u8(count);
        for (std::uint32_t i = 0; whole && i < count; ++i) {
            double v;
            whole = r.f64(v);
            if (whole)
                append(toX, v);
        }
        if (!whole) {
            // Cut short: keep the values read whole, skip the partial rest.
            r.setPosition(r.data().size());
            break;
        }
    }
    recompute(true, true);
    return true;
}

void StatDataSet::loadState(ByteReader& in)
{
    nX_ = nY_ = 0;
    rewindAllSums();
    // readRecord notes the change itself when it finds a record; otherwise the emptied lists still
    // have to be marked and their counts rewritten.
    if (!readRecord(in))
        recompute(true, true);
}

void StatDataSet::writeExtension(ByteWriter& w) const
{
    if (nX_ <= kMaxRecordValues && nY_ <= kMaxRecordValues)
        return;
    // For 300 x and 10 y values the extras are 45 and 0, and the extension takes 1 + 4 + 4 + 45 *
    // 8 = 369 bytes.
    const std::uint32_t extraX = nX_ - std::min(nX_, kMaxRecordValues);
    const std::uint32_t extraY = nY_ - std::min(nY_, kMaxRecordValues);
    w.u8(kExtensionTag);
    w.u32(extraX);
    w.u32(extraY);
    for (std::uint32_t i = 0; i < extraX; ++i)
        w.f64(x_[kMaxRecordValues + i]);
    for (std::uint32_t i = 0; i < extraY; ++i)
        w.f64(y_[kMaxRecordValues + i]);
}

bool StatDataSet::readExtension(ByteReader& r)
{
    std::uint8_t tag = 0;
    if (!r.peek(tag) || tag != kExtensionTag)
        return false;
    r.u8(tag);
    std::uint32_t extraX = 0, extraY = 0;
    const bool counted = r.u32(extraX) && r.u32(extraY);
    // Computed in 64 bits, where two 32-bit counts times 8 cannot overflow.
    const std::uint64_t need = 8ull * extraX + 8ull * extraY;
    // Values that would not follow their record's 255 belong to no list.
    if (!counted || need > r.remaining() || (extraX > 0 && nX_ != kMaxRecordValues)
        || (extraY > 0 && nY_ != kMaxRecordValues)) {
        r.setPosition(r.data().size());
        return true;
    }
    // The length test above guarantees that these reads find their bytes.
    for (bool toX : {true, false})
        for (std::uint32_t i = 0, n = toX ? extraX : extraY; i < n; ++i) {
            double v = 0;
            r.f64(v);
            append(toX, v);
        }
    recompute(extraX > 0, extraY > 0);
    return true;
}

std::vector<std::uint8_t> StatDataSet::recordBytes() const
{
    std::vector<std::uint8_t> bytes;
    ByteWriter w(bytes);
    writeRecord(w);
    writeExtension(w);
    return bytes;
}

void StatDataSet::loadBytes(std::span<const std::uint8_t> bytes)
{
    ByteReader r(bytes);
    // The record must load first: readExtension accepts extra values only for a list that the
    // record filled to 255.
    loadState(r);
    readExtension(r);
}

bool StatDataSet::isDataSetFile(std::span<const std::uint8_t> b)
{
    if (b.size() < 3 || b[0] != kRecordMarker)
        return false;
    const std::uint64_t nX = b[1];
    // Offset of the y count, behind the marker, the x count and the x values. With 2 x values and
    // 1 y value it is 18, and the record ends at 18 + 1 + 8 = 27.
    const std::uint64_t yAt = 2 + 8 * nX;
    if (yAt >= b.size())
        return false;
    const std::uint64_t nY = b[yAt];
    const std::uint64_t end = yAt + 1 + 8 * nY;
    if (end == b.size())
        return true;
    // Nine bytes are the tag and two 32-bit counts, so both reads below stay inside the data.
    if (end + 9 > b.size() || b[end] != kExtensionTag)
        return false;
    ByteReader r(b, end + 1);
    std::uint32_t extraX = 0, extraY = 0;
    r.u32(extraX);
    r.u32(extraY);
    // An extension with two zero counts is refused, as writeExtension never produces one. For 300
    // x and 10 y values the record ends at 2123 and the file must be 2123 + 9 + 360 = 2492 bytes
    // long.
    return (extraX == 0 || nX == kMaxRecordValues) && (extraY == 0 || nY == kMaxRecordValues)
        && (extraX > 0 || extraY > 0) && end + 9 + 8ull * extraX + 8ull * extraY == b.size();
}

bool StatDataSet::saveFile(const std::string& path) const
{
    return writeFileAtomically(path, recordBytes());
}

FileLoad StatDataSet::loadFile(const std::string& path)
{
    const FileRead file = readWholeFile(path, kFileReadLimit);
    // A file over the read limit is reported as not a data set rather than as unreadable.
    if (file.status == ReadStatus::TooLarge)
        return FileLoad::NotADataSet;
    if (!file.ok())
        return FileLoad::Unreadable;
    // Checked whole first: a picture or a cut file must not empty the data set.
    if (!isDataSetFile(file.bytes))
        return FileLoad::NotADataSet;
    loadBytes(file.bytes);
    return FileLoad::Loaded;
}

} // namespace tb
