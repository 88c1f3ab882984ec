/*
 * Checks a two-list statistics set: its edits, summaries, four regression models, keys, snapshots,
 * text output and the exact bits of its arithmetic. Values go in through direct adds, bulk loads
 * or key codes, and results are read back from the summaries, the models, the result field or the
 * shared display texts. The fixture gives each of its tests a fresh set wired to shared settings,
 * texts and a recording sink. Small hand-computed cases come first; after them, generated lists
 * are compared with recorded bit patterns or with a second set that reached the same lists another
 * way. The set under test may defer or resume its sums, so several tests repeat an edit and read
 * straight after it.
 */
#include "statistics/StatDataSet.h"

#include "resources/Resources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <vector>

namespace tb {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Stores posted warnings in two parallel vectors: texts[i] and kinds[i] belong to the same post,
// so both must grow together.
struct RecordingSink : WarningSink {
    void post(std::u16string_view text, MessageKind kind) override
    {
        // Builds an owned string from the view, so the recorded text stays valid after the
        // caller's buffer is gone.
        texts.emplace_back(text);
        kinds.push_back(kind);
    }
    std::vector<std::u16string> texts;
    std::vector<MessageKind> kinds;
};

// The settings, texts and sink are handed to the set by the member initializer and stay reachable
// from the tests. A test can therefore change a setting after construction, or read the display
// texts the set writes.
class StatDataSetTest : public ::testing::Test {
protected:
    void addX(std::initializer_list<double> v)
    {
        for (double d : v)
            data.addX(d);
    }
    void addY(std::initializer_list<double> v)
    {
        for (double d : v)
            data.addY(d);
    }
    // The value the engine would show after a key, given the display value.
    double key(KeyCode k, double display = 0)
    {
        // This check is not fatal: if the key is declined, the test is marked failed but the
        // function still returns whatever result held before.
        EXPECT_TRUE(data.filterKey(k, display));
        return data.result;
    }

    // These three must stay declared above data. Members are built in declaration order and
    // destroyed in reverse, so the set finds them alive for its whole lifetime.
    NumberSettings settings;
    SharedTexts texts;
    RecordingSink sink;
    StatDataSet data{settings, texts, sink};
};

TEST_F(StatDataSetTest, SummaryOfOneList)
{
    // The mean is 40 / 8 = 5 and the squared deviations add up to 9+1+1+1+0+0+4+16 = 32. The
    // population deviation is sqrt(32 / 8) = 2, while the sample deviation divides by 7.
    addX({2, 4, 4, 4, 5, 5, 7, 9});
    const ListSummary& s = data.xSummary();
    EXPECT_EQ(s.sum, 40);
    EXPECT_EQ(s.sumOfSquares, 232);
    EXPECT_EQ(s.mean, 5);
    EXPECT_EQ(s.minimum, 2);
    EXPECT_EQ(s.maximum, 9);
    EXPECT_EQ(s.stdDevPopulation, 2);
    EXPECT_DOUBLE_EQ(s.stdDevSample, std::sqrt(32.0 / 7));
    // The Y list is untouched.
    EXPECT_EQ(data.ySummary().sum, 0);
    EXPECT_EQ(data.ySummary().maximum, 0);
}

TEST_F(StatDataSetTest, SingleValueAndNegativeExtremes)
{
    // With one value the n-1 divisor is 0, yet the sample deviation must read 0 and not NaN. The
    // negative value also catches a maximum that starts its search from 0.
    addY({-3.5});
    const ListSummary& s = data.ySummary();
    EXPECT_EQ(s.stdDevPopulation, 0);
    EXPECT_EQ(s.stdDevSample, 0);
    EXPECT_EQ(s.minimum, -3.5);
    EXPECT_EQ(s.maximum, -3.5);
    EXPECT_EQ(s.mean, -3.5);
}

TEST_F(StatDataSetTest, PairsCoverTheShorterList)
{
    // Two pairs exist, so sumXY is 1*10 + 2*20 = 50. The weighted means divide it by sums over the
    // paired values: 10+20 = 30 for X, and 1+2 = 3 for Y. The third X value counts in the plain
    // sum and maximum but not in that divisor.
    addX({1, 2, 3});
    addY({10, 20});
    EXPECT_EQ(data.pairCount(), 2u);
    EXPECT_EQ(data.sumXY(), 50);
    EXPECT_DOUBLE_EQ(data.xSummary().weightedMean, 50.0 / 30);
    EXPECT_DOUBLE_EQ(data.ySummary().weightedMean, 50.0 / 3);
    EXPECT_EQ(data.xSummary().sum, 6); // all three X values
    EXPECT_EQ(data.xSummary().maximum, 3);
}

TEST_F(StatDataSetTest, WeightedMeanOverZeroSumIsNotFinite)
{
    // sumXY is 1*3 + 2*(-3) = -3. The X weighted mean divides it by the Y sum 0 and becomes
    // infinite; the Y one divides by the X sum 3 and stays finite. No error is raised for the
    // first.
    addX({1, 2});
    addY({3, -3});
    EXPECT_FALSE(std::isfinite(data.xSummary().weightedMean));
    EXPECT_TRUE(std::isfinite(data.ySummary().weightedMean));
}

TEST_F(StatDataSetTest, DeleteRanges)
{
    // Indices are zero-based and both ends are included. A last index past the end is clamped, so
    // 1..100 on five values leaves just the first. A negative first, a first at or past the
    // length, or a last below first deletes nothing.
    struct Case {
        std::int64_t first, last;
        std::vector<double> left;
    } cases[] = {
        {1, 100, {0}},          // last clamped
        {1, 2, {0, 3, 4}},
        {0, 0, {1, 2, 3, 4}},
        {4, 4, {0, 1, 2, 3}},
        {5, 9, {0, 1, 2, 3, 4}}, // first at the length
        {-1, 2, {0, 1, 2, 3, 4}},
        {3, 2, {0, 1, 2, 3, 4}}, // last below first
    };
    for (const auto& c : cases) {
        // Rebuilding both lists makes the cases independent of their order. The lone Y value shows
        // that an X delete leaves the other list alone.
        data.clearAll();
        addX({0, 1, 2, 3, 4});
        addY({7});
        data.deleteXRange(c.first, c.last);
        SCOPED_TRACE(::testing::Message() << c.first << ".." << c.last);
        EXPECT_THAT(data.xValues(), ElementsAreArray(c.left));
        // The expected sum is added up from small integers, which doubles hold exactly, so strict
        // equality is fair here.
        double sum = 0;
        for (double v : c.left)
            sum += v;
        EXPECT_EQ(data.xSummary().sum, sum);
        EXPECT_THAT(data.yValues(), ElementsAre(7));
    }
    // The loop leaves Y as {7}, so this removes its last value. The count, the pair count and the
    // display text must all drop to zero together.
    data.deleteYRange(0, 0);
    EXPECT_EQ(data.nY(), 0u);
    EXPECT_EQ(data.pairCount(), 0u);
    EXPECT_EQ(texts.resultText3, u"0");
}

// Edits that touch the pairs and edits beyond them: every value must equal
// that of a set built from the final lists in one go.
TEST_F(StatDataSetTest, EditsAgreeWithAFreshSet)
{
    // Builds a second set from the current contents of data and compares the results with strict
    // equality, not within a tolerance. The steps below keep the compared values finite, which
    // matters because a NaN would not equal itself.
    auto expectSameAsFresh = [&](const char* step) {
        SCOPED_TRACE(step);
        StatDataSet fresh(settings, texts, sink);
        fresh.addValues({data.xValues().begin(), data.xValues().end()},
                        {data.yValues().begin(), data.yValues().end()});
        EXPECT_EQ(data.pairCount(), fresh.pairCount());
        EXPECT_EQ(data.sumXY(), fresh.sumXY());
        EXPECT_EQ(data.xSummary().weightedMean, fresh.xSummary().weightedMean);
        EXPECT_EQ(data.ySummary().weightedMean, fresh.ySummary().weightedMean);
        EXPECT_EQ(data.xSummary().stdDevSample, fresh.xSummary().stdDevSample);
        EXPECT_EQ(data.ySummary().sum, fresh.ySummary().sum);
        for (int m = 0; m < 4; ++m) {
            EXPECT_EQ(data.model(m)->notAvailable(), fresh.model(m)->notAvailable()) << m;
            EXPECT_EQ(data.model(m)->a(), fresh.model(m)->a()) << m;
            EXPECT_EQ(data.model(m)->r(), fresh.model(m)->r()) << m;
        }
    };
    // The pair count follows the shorter list: two pairs here, although X has four values.
    addX({1, 2, 3, 4});
    addY({2.5, 4});
    expectSameAsFresh("X longer");
    // Adding the third Y value brings the waiting X value 3 into the pairs, so an append to one
    // list can change sums that cover both.
    addY({7.25});
    expectSameAsFresh("Y completes a pair");
    // Index 3 holds the unpaired X value 4. Three pairs remain, and the fits must come out the
    // same as before the delete.
    data.deleteXRange(3, 3);
    expectSameAsFresh("delete beyond the pairs");
    addY({9, 11});
    expectSameAsFresh("Y longer");
    // Removing the first Y value shifts the later ones down, so each remaining pair changes its
    // partner: (1, 2.5) becomes (1, 4), (2, 4) becomes (2, 7.25) and (3, 7.25) becomes (3, 9).
    data.deleteYRange(0, 0);
    expectSameAsFresh("delete inside the pairs");
    // The range is clamped to the three X values and leaves {1}. With one pair the models cannot
    // be fitted, and both sets must agree on that too.
    data.deleteXRange(1, 5);
    expectSameAsFresh("one pair left");
}

TEST_F(StatDataSetTest, GrowthKeepsBothLists)
{
    // Ten X values fill the initial capacity exactly, and the eleventh doubles it to 20. The Y
    // values are entered first so that a growth caused by X would reveal any damage to them.
    EXPECT_EQ(data.capacity(), 10u);
    addY({-1, -2});
    for (int i = 0; i < 10; ++i)
        data.addX(i);
    EXPECT_EQ(data.capacity(), 10u);
    data.addX(10);
    EXPECT_EQ(data.capacity(), 20u);
    EXPECT_THAT(data.xValues(), ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10));
    EXPECT_THAT(data.yValues(), ElementsAre(-1, -2));
    // Clearing drops the values but keeps the enlarged storage.
    data.clearAll();
    EXPECT_EQ(data.capacity(), 20u);
    EXPECT_EQ(data.nX(), 0u);
}

TEST_F(StatDataSetTest, KeysEnterValuesAndFitTheCurrentModel)
{
    // The points lie on y = 2x + 1, so the linear fit has a = 2, b = 1 and r = 1. Estimating X
    // from 7 gives (7-1)/2 = 3, estimating Y from 4 gives 2*4+1 = 9, and sumXY is 3+10+21 = 34.
    for (double v : {1, 2, 3})
        EXPECT_TRUE(data.filterKey(StatKey::AddX, v));
    for (double v : {3, 5, 7})
        EXPECT_TRUE(data.filterKey(StatKey::AddY, v));
    // resultText2 shows the X count and resultText3 the Y count; both are refreshed by the add
    // keys.
    EXPECT_EQ(texts.resultText2, u"3");
    EXPECT_EQ(texts.resultText3, u"3");
    EXPECT_DOUBLE_EQ(key(StatKey::CoefficientA), 2);
    EXPECT_DOUBLE_EQ(key(StatKey::CoefficientB), 1);
    EXPECT_DOUBLE_EQ(key(StatKey::Correlation), 1);
    EXPECT_DOUBLE_EQ(key(StatKey::EstimateX, 7), 3);
    EXPECT_DOUBLE_EQ(key(StatKey::EstimateY, 4), 9);
    EXPECT_EQ(key(StatKey::SumXY), 34);
    EXPECT_EQ(key(StatKey::CountX), 3);
    EXPECT_EQ(key(StatKey::MeanY), 5);
    EXPECT_EQ(key(StatKey::MaxY), 7);
    EXPECT_FALSE(data.error);
    EXPECT_TRUE(sink.texts.empty());

    // Choosing another model does not touch the lists. It changes which fit the coefficient keys
    // read, so the slope of 2 must no longer appear.
    EXPECT_TRUE(data.filterKey(StatKey::Power, 0));
    EXPECT_EQ(data.currentModelIndex(), kPower);
    EXPECT_NE(key(StatKey::CoefficientA), 2);
}

TEST_F(StatDataSetTest, AConstantYIsALevelLineAndHasNoDeviation)
{
    // In doubles 0.1+0.1+0.1 divided by 3 gives 0.10000000000000002. The strict comparisons with
    // 0.1 and 0 below therefore fail for a plain sum and division; a constant list has to come out
    // exact. X is positive so that the logarithmic and power models can be fitted as well.
    for (double v : {1, 2, 3})
        data.filterKey(StatKey::AddX, v);
    for (int i = 0; i < 3; ++i)
        data.filterKey(StatKey::AddY, 0.1);
    for (KeyCode model : {StatKey::Linear, StatKey::Logarithmic, StatKey::Exponential, StatKey::Power}) {
        data.filterKey(model, 0);
        EXPECT_EQ(key(StatKey::CoefficientA), 0) << data.currentModelIndex();
        EXPECT_EQ(key(StatKey::CoefficientB), 0.1) << data.currentModelIndex();
    }
    EXPECT_EQ(data.ySummary().mean, 0.1);
    EXPECT_EQ(data.ySummary().stdDevPopulation, 0);
    EXPECT_EQ(data.ySummary().stdDevSample, 0);
}

TEST_F(StatDataSetTest, SummaryKeysOfEachList)
{
    // Y has two values, so the pairs are (2,1) and (4,3) and sumXY is 2 + 12 = 14. The weighted
    // means divide by the paired sums 1+3 = 4 and 2+4 = 6, not by the full X sum of 40.
    addX({2, 4, 4, 4, 5, 5, 7, 9});
    addY({1, 3});
    const struct {
        KeyCode code;
        double value;
    } cases[] = {
        {StatKey::SumX, 40},       {StatKey::SumX2, 232},     {StatKey::MeanX, 5},
        {StatKey::StdDevX, 2},     {StatKey::MinX, 2},        {StatKey::MaxX, 9},
        {StatKey::CountX, 8},      {StatKey::SumY, 4},        {StatKey::SumY2, 10},
        {StatKey::MeanY, 2},       {StatKey::StdDevY, 1},     {StatKey::MinY, 1},
        {StatKey::MaxY, 3},        {StatKey::CountY, 2},      {StatKey::SumXY, 14},
        {StatKey::WeightedMeanX, 14.0 / 4}, {StatKey::WeightedMeanY, 14.0 / 6},
        {StatKey::SampleStdDevY, std::sqrt(2.0)},
        {StatKey::SampleStdDevX, std::sqrt(32.0 / 7)},
    };
    // The display value -99 matches none of the expected results, so a key that merely handed the
    // display back would be noticed.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(key(c.code, -99), c.value) << c.code;
}

TEST_F(StatDataSetTest, KeysWithoutValueHandBackTheDisplay)
{
    // A count of zero is a real result: the key must return 0 and not the 5 passed in.
    EXPECT_EQ(key(StatKey::CountX, 5), 0); // empty list counts 0
    ASSERT_TRUE(data.hasResult);
    // hasResult stays set; a key without a value returns the value passed in.
    EXPECT_EQ(key(StatKey::AddX, 8.5), 8.5);
    EXPECT_TRUE(data.hasResult);
    // A model can be selected with too little data to fit it; the key still counts as handled and
    // returns the display value.
    EXPECT_EQ(key(StatKey::Logarithmic, 4), 4);
    EXPECT_EQ(data.currentModelIndex(), kLogarithmic);
}

TEST_F(StatDataSetTest, ForeignKeysAreDeclined)
{
    // One stored value gives the counts something to differ from. A declined key must leave both
    // lists and the selected model as they were, not just return false.
    addX({1});
    for (KeyCode k : {0, 5, 26, 96, 106, 107, 108, 130}) {
        EXPECT_FALSE(data.filterKey(k, 3)) << k;
        EXPECT_EQ(data.nX(), 1u);
        EXPECT_EQ(data.nY(), 0u);
        EXPECT_EQ(data.currentModelIndex(), kLinear);
    }
}

TEST_F(StatDataSetTest, ModelKeysFailWhileTheModelIsUnavailable)
{
    // The exponential fit needs the logarithm of Y, which -1 does not have. Selecting that model
    // succeeds; the failure shows up when a key asks for one of its values.
    addX({1, 2});
    addY({5, -1});
    data.filterKey(StatKey::Exponential, 0);
    for (KeyCode k : {StatKey::CoefficientA, StatKey::CoefficientB, StatKey::Correlation,
                      StatKey::EstimateX, StatKey::EstimateY}) {
        // A failing key does not set hasResult, but an earlier success could have left it true, so
        // it is cleared before each key.
        data.hasResult = false;
        EXPECT_TRUE(data.filterKey(k, 3));
        EXPECT_TRUE(data.error);
        EXPECT_FALSE(data.hasResult);
    }
    // One message for each of the five failing keys; selecting the unavailable model posted none.
    ASSERT_EQ(sink.texts.size(), 5u);
    EXPECT_EQ(sink.texts[0], u"所选定的类型的回归模型不能使用负的数据建立.");
    EXPECT_EQ(sink.kinds[0], MessageKind::Warning);
    // The next key starts without the error.
    EXPECT_EQ(key(StatKey::SumY, 0), 4);
    EXPECT_FALSE(data.error);
    // The linear model of the same pairs is available.
    data.filterKey(StatKey::Linear, 0);
    // The line through (1, 5) and (2, -1) has slope -6, so the unavailable exponential fit does
    // not spoil the others.
    EXPECT_EQ(key(StatKey::CoefficientA), -6);
}

TEST_F(StatDataSetTest, SelectedModel)
{
    // An index out of range is treated differently in the two places. The constructor falls back
    // to the linear model for 7, while applySelectedModel ignores -1 and 4 and keeps the current
    // choice.
    StatDataSet power(settings, texts, sink, kPower);
    EXPECT_EQ(power.currentModelIndex(), kPower);
    StatDataSet fallback(settings, texts, sink, 7);
    EXPECT_EQ(fallback.currentModelIndex(), kLinear);
    power.applySelectedModel(-1);
    power.applySelectedModel(4);
    EXPECT_EQ(power.currentModelIndex(), kPower);
    power.applySelectedModel(kExponential);
    // Compares addresses: currentModel refers to the same object that model returns for that
    // index. For an index out of range model returns null, so callers must check before using it.
    EXPECT_EQ(&power.currentModel(), power.model(kExponential));
    EXPECT_EQ(power.model(4), nullptr);
    EXPECT_EQ(power.formulaText(kLinear), u"不可用.");
    EXPECT_EQ(power.failureMessage(kLinear), u"回归模型不可用. 无足够的数据. 必须有多于一对的数值.");
}

TEST_F(StatDataSetTest, SnapshotRestoresAfterDeletes)
{
    // Takes a copy of both lists, shortens them and brings them back. Restoring has to refresh the
    // display texts, summaries and fits too, and it uses the snapshot up.
    addX({1, 2, 3});
    addY({3, 5, 7});
    data.takeSnapshot();
    // Leaves X as {3}, while the clamped delete below empties Y. With no pair left the linear
    // model becomes unavailable.
    data.deleteXRange(0, 1);
    data.deleteYRange(0, 99);
    EXPECT_EQ(texts.resultText2, u"1");
    EXPECT_TRUE(data.model(kLinear)->notAvailable());
    data.restoreSnapshot();
    EXPECT_FALSE(data.hasSnapshot());
    EXPECT_THAT(data.xValues(), ElementsAre(1, 2, 3));
    EXPECT_THAT(data.yValues(), ElementsAre(3, 5, 7));
    EXPECT_EQ(texts.resultText2, u"3");
    EXPECT_EQ(data.ySummary().sum, 15);
    EXPECT_DOUBLE_EQ(data.model(kLinear)->a(), 2);
    EXPECT_TRUE(data.model(kPower)->available());

    data.takeSnapshot();
    data.deleteXRange(0, 0);
    // The text is blanked by hand so that the next check proves dropSnapshot writes it again. The
    // drop keeps the deletion, hence the count 2.
    texts.resultText2.clear();
    data.dropSnapshot();
    EXPECT_FALSE(data.hasSnapshot());
    EXPECT_EQ(texts.resultText2, u"2");
    data.restoreSnapshot(); // nothing to restore
    EXPECT_EQ(data.nX(), 2u);
}

TEST_F(StatDataSetTest, SummaryTextOfAnEmptySet)
{
    // An empty list prints its count line alone, without a mean or extremes. Lines end in CR LF
    // and a blank line separates the lists.
    EXPECT_EQ(data.summaryText(),
              u" X Data\r\n========\r\nn = 0\r\n\r\n Y Data\r\n========\r\nn = 0\r\n");
}

TEST_F(StatDataSetTest, SummaryTextLines)
{
    // With the default settings, numbers show up to twelve decimals and no trailing zeros: 5 stays
    // 5, and 14 / 6 prints as 2.333333333333. The line before the weighted mean is the squared
    // population deviation, 2*2 = 4 for X and 1 for Y.
    addX({2, 4, 4, 4, 5, 5, 7, 9});
    addY({1, 3});
    EXPECT_EQ(data.summaryText(), u" X Data\r\n========\r\n"
                                  u"n = 8\r\n"
                                  u"平均 = 5\r\n"
                                  u"总和 = 40\r\n"
                                  u"方块总和 = 232\r\n"
                                  u"最小 = 2\r\n"
                                  u"最大 = 9\r\n"
                                  u"标准差. = 2\r\n"
                                  u"标准差.(n-1) = 2.138089935299\r\n"
                                  u"冲突 = 4\r\n"
                                  u"负重平均 = 3.5\r\n"
                                  u"\r\n"
                                  u" Y Data\r\n========\r\n"
                                  u"n = 2\r\n"
                                  u"平均 = 2\r\n"
                                  u"总和 = 4\r\n"
                                  u"方块总和 = 10\r\n"
                                  u"最小 = 1\r\n"
                                  u"最大 = 3\r\n"
                                  u"标准差. = 1\r\n"
                                  u"标准差.(n-1) = 1.414213562373\r\n"
                                  u"冲突 = 1\r\n"
                                  u"负重平均 = 2.333333333333\r\n");
}

TEST_F(StatDataSetTest, SummaryTextFollowsTheNumberSettings)
{
    // The settings change after the set was built, so the text must read them when it is made. The
    // sum 1235.5 becomes 1.235,5 without a padding zero, and the mean 617.75 becomes 617,75.
    settings.precision = 2;
    settings.decimalSeparator = u',';
    settings.groupSeparator = u'.';
    addX({1234.5, 1});
    const std::u16string s = data.summaryText();
    EXPECT_NE(s.find(u"总和 = 1.235,5\r\n"), std::u16string::npos) << res::toUtf8(s);
    EXPECT_NE(s.find(u"平均 = 617,75\r\n"), std::u16string::npos) << res::toUtf8(s);
}

// ---- exact values --------------------------------------------------------
//
// The recompute runs its sums side by side in shared passes for speed. These
// tables pin the bits that a plain computation (one loop per sum, strictly in
// index order) gives for a fixed data set, so that no tuning of the passes can
// move a digit. The data set mixes magnitudes from 1e-6 to 1e9, so a sum taken
// in any other order lands on other bits; it also repeats earlier values and,
// where asked, has zeros and negatives. It is made by integer arithmetic and
// single IEEE operations only, so it is the same on every machine.
std::vector<double> awkwardValues(std::uint32_t count, std::uint64_t seed, bool withSigns)
{
    static constexpr double kScales[] = {1e-6, 1e-3, 0.5, 1, 7, 1e3, 1e6, 1e9};
    std::vector<double> v;
    std::uint64_t s = seed;
    for (std::uint32_t i = 0; i < count; ++i) {
        // A linear congruential step on 64 bits. Unsigned overflow wraps by definition, so the
        // sequence is the same everywhere.
        s = s * 6364136223846793005u + 1442695040888963407u;
        // The low bits of such a generator repeat after short periods, so the lowest 24 are
        // dropped before the remainders are taken.
        const std::uint64_t r = s >> 24;
        // The index test guarantees a non-empty list before the modulo by its size. About one
        // value in nine repeats an earlier one.
        if (i >= 5 && r % 9 == 0) {
            v.push_back(v[r % v.size()]);
            continue;
        }
        // The integer part lies between 1 and 1000003 and the division by 1024 is exact, so
        // rounding happens just once, in the product with the scale. Without signs a value is
        // never 0, and its logarithm exists.
        double x = static_cast<double>(r % 1000003 + 1) / 1024 * kScales[(r >> 20) % 8];
        if (withSigns && r % 5 == 0)
            x = -x;
        if (withSigns && r % 97 == 0)
            x = 0;
        v.push_back(x);
    }
    return v;
}

// Takes the place of a failure code for a model that could be fitted; it must differ from every
// real failure code.
constexpr int kFits = -1;

// The exact bits of the results on the awkward values, recorded from the code
// when these tests were written: they pin every digit, so that a faster sum or
// fit must land on the same bits. To record them again after an intended change
// of the arithmetic, run
//   TB_RECORD_EXACT=1 build/tests/statistics_StatDataSetTest --gtest_filter='*ExactBits*'
// which prints each table (and the digest over every key) as it reads now.
struct ExactValues {
    // The order of these eight is repeated by hand in digest, printExactly and expectExactly.
    // Changing it here means changing it in all three.
    std::uint64_t x[8], y[8]; // sum, squares, mean, min, max, sigma, s, weighted mean
    std::uint64_t sumXY;
    struct Fit {
        std::uint64_t a, b, r;
        int failureCode; // or kFits
    };
    // The position is the model index passed to StatDataSet::model.
    std::array<Fit, 4> models; // linear, logarithmic, exponential, power
};

// 1,300 pairs with 100 further X values. The X minimum is negative, but it lies beyond the pairs,
// so the models that take logarithms still fit.
const ExactValues kAllFit = {
    {0x42d0d89c5c53cc31, 0x45446858f08dc72d, 0x4228a4bbc5f6ed43, 0xc2685c9dbd80a000,
     0x426bfb08e5820000, 0x4244f80f4e2be9ce, 0x4244f9fa5ccb4dc6, 0x421c1708f7916c05},
    {0x42d2ccf0d625d9f5, 0x4546a2b246852d16, 0x422d9e3b9b68876a, 0x3e9adea897635e74,
     0x426c42ce073c8000, 0x4246b5aaf4f25597, 0x4246b7e7b5bf8d97, 0x42200906b219cc97},
    0x450080db4d2a928b,
    {{
        {0xbfa963a4033c966a, 0x422ee78e4951b266, 0x3fa78f8252406d8a, kFits},
        {0xc1c5b25cc0762e08, 0x4230439af3c5cd1c, 0x3fa3a2154b8c1a15, kFits},
        {0xbd763c14767d1ca0, 0x40c083d59f66c85d, 0x3f9669034285909b, kFits},
        {0xbfb0691fb5d7eac8, 0x40caaf848112dcd2, 0x3fb020f205a6bb0a, kFits},
    }},
};

// The state above plus the pair (0, -2.5). Its product is 0, so sumXY keeps its bits, while the X
// weighted mean moves because its divisor, the sum of the paired Y values, changed. Models that
// cannot be fitted report zero coefficients and their failure code.
const ExactValues kPairCannotBeLogged = {
    {0x42d0d89c5c53cc31, 0x45446858f08dc72d, 0x4228a4bbc5f6ed43, 0xc2685c9dbd80a000,
     0x426bfb08e5820000, 0x4244f80f4e2be9ce, 0x4244f9fa5ccb4dc6, 0x421c1708f7916cf2},
    {0x42d2ccf0d625d955, 0x4546a2b246852d16, 0x422d9867a35b42d6, 0xc004000000000000,
     0x426c42ce073c8000, 0x4246b3aba5a1f5f1, 0x4246b5e7c3553ed1, 0x42200906b219cc97},
    0x450080db4d2a928b,
    {{
        {0xbfa9584649e64014, 0x422ee0e633263c51, 0x3fa784ef4be0c14d, kFits},
        {0x0000000000000000, 0x0000000000000000, 0x0000000000000000, 2},
        {0x0000000000000000, 0x0000000000000000, 0x0000000000000000, 2},
        {0x0000000000000000, 0x0000000000000000, 0x0000000000000000, 2},
    }},
};

// 1,279 pairs, left after the extra pair is removed and 21 values are deleted from each list at
// different positions.
const ExactValues kAfterDeletes = {
    {0x42d07df91dc0ef03, 0x45440c9ad66656b0, 0x42287e324bbf4c51, 0xc2685c9dbd80a000,
     0x426bfb08e5820000, 0x4244f34ccd67ad4a, 0x4244f53ee647c5c8, 0x421ac3a1a06e34e5},
    {0x42d253a277e97439, 0x45461838b83bc2b2, 0x422d587c0bde4cd1, 0x3e9adea897635e74,
     0x426c42ce073c8000, 0x4246a1fc0c455927, 0x4246a4403d593465, 0x421e70f224950f60},
    0x44fea7fc70463502,
    {{
        {0xbfaa4da0c225ef62, 0x422eabcf18e1b1b0, 0x3fa8789ff3723680, kFits},
        {0xc1c36920ed03606c, 0x422ff71881f1d68f, 0x3fa190aa624fabfd, kFits},
        {0xbd7b8a3b39d2f5de, 0x40bfb7613734bd20, 0x3f9bbffba89e1f7e, kFits},
        {0xbfaf8d189643f579, 0x40c8c25a1c0de2d3, 0x3faeec39e9f74ad2, kFits},
    }},
};

// 1,001 pairs, with Y now the longer list. The negative X values are gone, so the X minimum is
// positive here.
const ExactValues kYLonger = {
    {0x42c87e2b7986b264, 0x453ca580b916117a, 0x42290e3d5a4df297, 0x3ef49667b5f1bef4,
     0x426bfb08e5820000, 0x4244ba4c823f1dd9, 0x4244bcf38b99a643, 0x421b185b08b207a3},
    {0x42d2539cc33ba971, 0x45461838b737503c, 0x422d5e53c045f7e5, 0x3e9adea897635e74,
     0x426c42ce073c8000, 0x4246a403fa9de36c, 0x4246a648d41669f9, 0x421dce7243024335},
    0x44f6d05b12c52c15,
    {{
        {0xbfa7a0015ed4111b, 0x422cb80dea1556fd, 0x3fa6a5bab3a650b0, kFits},
        {0xc1c8765220c4e5d7, 0x422ec5b5ba27d711, 0x3fa77f20ff02a70d, kFits},
        {0xbd7732f78e938a52, 0x40b9ae3c4e22c80a, 0x3f96f22587c926f4, kFits},
        {0xbfb2e7ac17824ce0, 0x40c63c79d333b4a9, 0x3fb2bc618a915a41, kFits},
    }},
};

// Comparing integers is stricter than comparing doubles: it tells 0 from -0 and lets a NaN with
// the same bits match itself.
std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// Every value that expectExactly compares, folded into one word.
std::uint64_t digest(const StatDataSet& d, std::uint64_t h)
{
    // Each value is mixed in by an exclusive or and a multiplication by an odd constant modulo
    // 2^64, so the order of the values matters. Passing in the previous digest as h chains many
    // states into one word.
    auto fold = [&h](std::uint64_t v) { h = (h ^ v) * 0x100000001b3u; };
    for (const ListSummary* s : {&d.xSummary(), &d.ySummary()})
        for (double v : {s->sum, s->sumOfSquares, s->mean, s->minimum, s->maximum,
                         s->stdDevPopulation, s->stdDevSample, s->weightedMean})
            fold(bits(v));
    fold(bits(d.sumXY()));
    for (int m = 0; m < 4; ++m) {
        const RegressionModel& model = *d.model(m);
        for (double v : {model.a(), model.b(), model.r()})
            fold(bits(v));
        // kFits is widened to 64 bits with its sign, so an available model folds in a word of all
        // ones.
        fold(model.available() ? kFits : model.failureCode());
    }
    return h;
}

void printExactly(const StatDataSet& d, const ExactValues& e)
{
    // The table is recognised by its address, so callers have to pass the constants themselves and
    // not a copy. An address that matches none of the first three is printed as kYLonger.
    const char* name = &e == &kAllFit               ? "kAllFit"
                       : &e == &kPairCannotBeLogged ? "kPairCannotBeLogged"
                       : &e == &kAfterDeletes       ? "kAfterDeletes"
                                                    : "kYLonger";
    std::printf("const ExactValues %s = {\n", name);
    for (const ListSummary* s : {&d.xSummary(), &d.ySummary()}) {
        const double v[8] = {s->sum,     s->sumOfSquares,     s->mean,         s->minimum,
                             s->maximum, s->stdDevPopulation, s->stdDevSample, s->weightedMean};
        std::printf("    {");
        for (int i = 0; i < 8; ++i)
            std::printf("0x%016llx%s", static_cast<unsigned long long>(bits(v[i])), i < 7 ? ", " : "},\n");
    }
    // The doubled braces are needed in the printed source: the outer pair initialises the
    // std::array, the inner one the array inside it.
    std::printf("    0x%016llx,\n    {{\n", static_cast<unsigned long long>(bits(d.sumXY())));
    for (int m = 0; m < 4; ++m) {
        const RegressionModel& model = *d.model(m);
        std::printf("        {0x%016llx, 0x%016llx, 0x%016llx, ", static_cast<unsigned long long>(bits(model.a())),
                    static_cast<unsigned long long>(bits(model.b())), static_cast<unsigned long long>(bits(model.r())));
        if (model.available())
            std::printf("kFits},\n");
        else
            std::printf("%d},\n", model.failureCode());
    }
    std::printf("    }},\n};\n");
}

void expectExactly(const StatDataSet& d, const ExactValues& e)
{
    // Recording does not skip the checks below, so a run after an intended change prints the new
    // tables and still reports the old ones as failures.
    if (std::getenv("TB_RECORD_EXACT"))
        printExactly(d, e);
    const char* const names[8] = {"sum", "squares", "mean", "min", "max", "sigma", "s", "weighted"};
    // Inside the tuple the expected array decays to a pointer into e. That keeps both tuples the
    // same type, as the braced list requires, and the pointer is valid for the whole call.
    for (const auto& [list, s, expected] :
         {std::tuple{"x", &d.xSummary(), e.x}, std::tuple{"y", &d.ySummary(), e.y}}) {
        const double got[8] = {s->sum,     s->sumOfSquares,     s->mean,         s->minimum,
                               s->maximum, s->stdDevPopulation, s->stdDevSample, s->weightedMean};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(bits(got[i]), expected[i]) << list << " " << names[i] << " " << got[i];
    }
    EXPECT_EQ(bits(d.sumXY()), e.sumXY) << d.sumXY();
    for (int m = 0; m < 4; ++m) {
        const RegressionModel& model = *d.model(m);
        SCOPED_TRACE(::testing::Message() << "model " << m);
        EXPECT_EQ(bits(model.a()), e.models[m].a) << model.a();
        EXPECT_EQ(bits(model.b()), e.models[m].b) << model.b();
        EXPECT_EQ(bits(model.r()), e.models[m].r) << model.r();
        EXPECT_EQ(model.available(), e.models[m].failureCode == kFits);
        // The stored code is compared just for a model that failed; for a fitted one the table
        // holds kFits, which is not a code the model reports.
        if (model.notAvailable()) {
            EXPECT_EQ(model.failureCode(), e.models[m].failureCode);
        }
    }
}

TEST_F(StatDataSetTest, EveryValueKeepsItsExactBits)
{
    // The X list is 1,300 positive values followed by 100 that may be negative or zero. As long as
    // Y stops at 1,300, those 100 cannot reach the fits.
    auto xs = awkwardValues(1300, 11, false);
    const auto tail = awkwardValues(100, 23, true); // beyond the pairs: negatives and zeros
    xs.insert(xs.end(), tail.begin(), tail.end());
    // Index 1300 is the first X value without a partner. Setting it to 0 prepares the later step,
    // where the added Y value -2.5 pairs with it.
    xs[1300] = 0;
    const auto ys = awkwardValues(1300, 37, false);

    // Entered key by key with X 100 values ahead: every X value lands beyond
    // the pairs and every Y value completes one. The digest covers the values
    // after every key, so every length from 1 to 1,400 is checked too.
    std::uint64_t afterEveryKey = 0;
    // The first 100 rounds add X alone. From then on a round adds X first and digests, then adds
    // the Y value 100 places behind and digests again, ending with 1,400 X and 1,300 Y values.
    for (std::size_t k = 0; k < xs.size(); ++k) {
        data.addX(xs[k]);
        afterEveryKey = digest(data, afterEveryKey);
        if (k >= 100) {
            data.addY(ys[k - 100]);
            afterEveryKey = digest(data, afterEveryKey);
        }
    }
    ASSERT_EQ(data.pairCount(), 1300u);
    if (std::getenv("TB_RECORD_EXACT"))
        std::printf("digest after every key: 0x%016llxu\n", static_cast<unsigned long long>(afterEveryKey));
    EXPECT_EQ(afterEveryKey, 0xc2ac02400fa0e87cu);
    {
        SCOPED_TRACE("entered by keys");
        expectExactly(data, kAllFit);
    }
    {
        SCOPED_TRACE("loaded in one go");
        // The same lists loaded by one call must reach the same bits as 2,700 separate adds.
        StatDataSet bulk(settings, texts, sink);
        bulk.addValues(xs, ys);
        expectExactly(bulk, kAllFit);
    }
    {
        SCOPED_TRACE("a pair (0, -2.5) that no logarithm takes");
        data.addY(-2.5);
        expectExactly(data, kPairCannotBeLogged);
    }
    {
        SCOPED_TRACE("deletes inside the pairs");
        // Takes the -2.5 out again, which makes the logarithmic fits available once more. The two
        // deletes after it remove 21 values each, so Y keeps 1,279 and limits the pairs.
        data.deleteYRange(1300, 1300);
        data.deleteXRange(10, 30);
        data.deleteYRange(5, 25);
        ASSERT_EQ(data.pairCount(), 1279u);
        expectExactly(data, kAfterDeletes);
    }
    {
        SCOPED_TRACE("Y longer, X completes a pair, a delete beyond the pairs");
        // X has 1,379 values here and keeps its first 1,000. Y is then longer, so the appended 3.0
        // completes pair 1,001, and the delete at Y index 1200 lies beyond the pairs.
        data.deleteXRange(1000, 1378);
        data.addX(3.0);
        data.deleteYRange(1200, 1200);
        ASSERT_EQ(data.pairCount(), 1001u);
        expectExactly(data, kYLonger);
    }
    {
        SCOPED_TRACE("restored from a snapshot");
        data.takeSnapshot();
        // The snapshot has to outlive clearAll; restoring then starts from an empty set, and the
        // recomputed values must land on the bits of the state before.
        data.clearAll();
        data.restoreSnapshot();
        expectExactly(data, kYLonger);
    }
}


// Edits resume the running sums from the last checkpoint before the edit;
// around every boundary the values must be those of a set built afresh.
TEST_F(StatDataSetTest, EditsAroundCheckpointsAgreeWithAFreshSet)
{
    // The lists differ in length, so the edits fall both inside the 650 pairs and among the X
    // values past them.
    const auto xs = awkwardValues(700, 5, false), ys = awkwardValues(650, 9, false);
    data.addValues(xs, ys);
    auto expectFresh = [&](const char* step) {
        StatDataSet fresh(settings, texts, sink);
        fresh.addValues({data.xValues().begin(), data.xValues().end()},
                        {data.yValues().begin(), data.yValues().end()});
        EXPECT_EQ(digest(data, 0), digest(fresh, 0)) << step;
    };
    // Most indices sit on or next to 256 and 512. The deletes accumulate, since data is not
    // rebuilt between rows, so a deep edit also follows a shallower one, and the last range runs
    // past the end and is clamped.
    const struct {
        bool x;
        std::int64_t first, last;
    } deletes[] = {
        {true, 699, 699},  {true, 512, 512}, {false, 511, 511}, {true, 256, 300},
        {true, 600, 600},  {false, 300, 300}, {false, 520, 520}, // deeper after shallower
        {false, 255, 255}, {true, 257, 257}, {false, 0, 0},     {true, 400, 9999},
    };
    for (const auto& d : deletes) {
        (d.x ? data.deleteXRange(d.first, d.last) : data.deleteYRange(d.first, d.last));
        expectFresh("delete");
        // The modulo turns the row's indices into valid positions in the source lists: 9999
        // becomes 9999 % 650 = 249. Appending straight after a delete checks that the sums
        // continue from the shortened lists.
        data.addX(xs[static_cast<std::size_t>(d.first) % xs.size()]);
        data.addY(ys[static_cast<std::size_t>(d.last) % ys.size()]);
        expectFresh("append after the delete");
    }
}

} // namespace
} // namespace tb

namespace tb {
namespace {

// The summaries and fits are computed when read; reading them after every key
// or only at the end, after adds and deletes, gives the same bits.
TEST(StatDataSetLazy, ReadingEarlyOrLateGivesTheSameBits)
{
    NumberSettings settings;
    SharedTexts texts;
    NullWarningSink sink;
    StatDataSet eager(settings, texts, sink), late(settings, texts, sink);
    // Reads the results through keys, as a user would, and returns them in a fixed order so that
    // two sets can be compared by position. It also leaves the last of the four models selected.
    auto everything = [](StatDataSet& d) {
        std::vector<double> out;
        // The estimates are left out because they depend on the selected model. During this loop
        // eager still has the model chosen by its previous read, while late has its initial one,
        // so they could differ for that reason alone.
        for (KeyCode k = StatKey::SumXY; k <= StatKey::CountY; ++k)
            if (k != StatKey::EstimateX && k != StatKey::EstimateY) {
                d.filterKey(k, 0);
                out.push_back(d.result);
            }
        for (int m = 0; m < 4; ++m)
            for (KeyCode k : {StatKey::CoefficientA, StatKey::CoefficientB, StatKey::Correlation}) {
                // Relies on the four model keys having consecutive codes, starting at Linear.
                d.filterKey(KeyCode(StatKey::Linear + m), 0);
                d.filterKey(k, 0);
                // After an error the result may still be that of an earlier key, so a fixed marker
                // is stored instead.
                out.push_back(d.error ? -12345 : d.result);
            }
        return out;
    };
    for (int i = 0; i < 700; ++i) {
        // The values lie between 1 and 201, so none of the logarithms fails because of a sign or a
        // zero.
        const double v = std::sin(i * 0.7) * 100 + 101;
        for (StatDataSet* d : {&eager, &late}) {
            // Two of three values go to X and one to Y. After every 97th step four X values are
            // deleted: at i = 96 these are indices 19 to 22, which lie inside the pairs.
            d->filterKey(i % 3 ? StatKey::AddX : StatKey::AddY, v);
            if (i % 97 == 96)
                d->deleteXRange(i / 5, i / 5 + 3);
        }
        (void)everything(eager);
    }
    // This is the first time late is read, after 700 adds and seven deletes; eager has been read
    // after every step.
    const auto a = everything(eager), b = everything(late);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(a[i]), std::bit_cast<std::uint64_t>(b[i])) << i;
    EXPECT_EQ(eager.summaryText(), late.summaryText());
}

} // namespace
} // namespace tb
