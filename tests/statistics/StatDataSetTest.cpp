#include "statistics/StatDataSet.h"

#include "resources/Resources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tb {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

struct RecordingSink : WarningSink {
    void post(std::u16string_view text, MessageKind kind) override
    {
        texts.emplace_back(text);
        kinds.push_back(kind);
    }
    std::vector<std::u16string> texts;
    std::vector<MessageKind> kinds;
};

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
        EXPECT_TRUE(data.filterKey(k, display));
        return data.result;
    }

    NumberSettings settings;
    SharedTexts texts;
    RecordingSink sink;
    StatDataSet data{settings, texts, sink};
};

TEST_F(StatDataSetTest, SummaryOfOneList)
{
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
    addX({1, 2});
    addY({3, -3});
    EXPECT_FALSE(std::isfinite(data.xSummary().weightedMean));
    EXPECT_TRUE(std::isfinite(data.ySummary().weightedMean));
}

TEST_F(StatDataSetTest, DeleteRanges)
{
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
        data.clearAll();
        addX({0, 1, 2, 3, 4});
        addY({7});
        data.deleteXRange(c.first, c.last);
        SCOPED_TRACE(::testing::Message() << c.first << ".." << c.last);
        EXPECT_THAT(data.xValues(), ElementsAreArray(c.left));
        double sum = 0;
        for (double v : c.left)
            sum += v;
        EXPECT_EQ(data.xSummary().sum, sum);
        EXPECT_THAT(data.yValues(), ElementsAre(7));
    }
    data.deleteYRange(0, 0);
    EXPECT_EQ(data.nY(), 0u);
    EXPECT_EQ(data.pairCount(), 0u);
    EXPECT_EQ(texts.resultText3, u"0");
}

// Edits that touch the pairs and edits beyond them: every value must equal
// that of a set built from the final lists in one go.
TEST_F(StatDataSetTest, EditsAgreeWithAFreshSet)
{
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
    addX({1, 2, 3, 4});
    addY({2.5, 4});
    expectSameAsFresh("X longer");
    addY({7.25});
    expectSameAsFresh("Y completes a pair");
    data.deleteXRange(3, 3);
    expectSameAsFresh("delete beyond the pairs");
    addY({9, 11});
    expectSameAsFresh("Y longer");
    data.deleteYRange(0, 0);
    expectSameAsFresh("delete inside the pairs");
    data.deleteXRange(1, 5);
    expectSameAsFresh("one pair left");
}

TEST_F(StatDataSetTest, GrowthKeepsBothLists)
{
    EXPECT_EQ(data.capacity(), 10u);
    addY({-1, -2});
    for (int i = 0; i < 10; ++i)
        data.addX(i);
    EXPECT_EQ(data.capacity(), 10u);
    data.addX(10);
    EXPECT_EQ(data.capacity(), 20u);
    EXPECT_THAT(data.xValues(), ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10));
    EXPECT_THAT(data.yValues(), ElementsAre(-1, -2));
    data.clearAll();
    EXPECT_EQ(data.capacity(), 20u);
    EXPECT_EQ(data.nX(), 0u);
}

TEST_F(StatDataSetTest, KeysEnterValuesAndFitTheCurrentModel)
{
    for (double v : {1, 2, 3})
        EXPECT_TRUE(data.filterKey(StatKey::AddX, v));
    for (double v : {3, 5, 7})
        EXPECT_TRUE(data.filterKey(StatKey::AddY, v));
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

    EXPECT_TRUE(data.filterKey(StatKey::Power, 0));
    EXPECT_EQ(data.currentModelIndex(), kPower);
    EXPECT_NE(key(StatKey::CoefficientA), 2);
}

TEST_F(StatDataSetTest, SummaryKeysOfEachList)
{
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
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(key(c.code, -99), c.value) << c.code;
}

TEST_F(StatDataSetTest, KeysWithoutValueHandBackTheDisplay)
{
    EXPECT_EQ(key(StatKey::CountX, 5), 0); // empty list counts 0
    ASSERT_TRUE(data.hasResult);
    // hasResult stays set; a key without a value returns the value passed in.
    EXPECT_EQ(key(StatKey::AddX, 8.5), 8.5);
    EXPECT_TRUE(data.hasResult);
    EXPECT_EQ(key(StatKey::Logarithmic, 4), 4);
    EXPECT_EQ(data.currentModelIndex(), kLogarithmic);
}

TEST_F(StatDataSetTest, ForeignKeysAreDeclined)
{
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
    addX({1, 2});
    addY({5, -1});
    data.filterKey(StatKey::Exponential, 0);
    for (KeyCode k : {StatKey::CoefficientA, StatKey::CoefficientB, StatKey::Correlation,
                      StatKey::EstimateX, StatKey::EstimateY}) {
        data.hasResult = false;
        EXPECT_TRUE(data.filterKey(k, 3));
        EXPECT_TRUE(data.error);
        EXPECT_FALSE(data.hasResult);
    }
    ASSERT_EQ(sink.texts.size(), 5u);
    EXPECT_EQ(sink.texts[0], u"所选定的类型的回归模型不能使用负的数据建立.");
    EXPECT_EQ(sink.kinds[0], MessageKind::Warning);
    // The next key starts without the error.
    EXPECT_EQ(key(StatKey::SumY, 0), 4);
    EXPECT_FALSE(data.error);
    // The linear model of the same pairs is available.
    data.filterKey(StatKey::Linear, 0);
    EXPECT_EQ(key(StatKey::CoefficientA), -6);
}

TEST_F(StatDataSetTest, SelectedModel)
{
    StatDataSet power(settings, texts, sink, kPower);
    EXPECT_EQ(power.currentModelIndex(), kPower);
    StatDataSet fallback(settings, texts, sink, 7);
    EXPECT_EQ(fallback.currentModelIndex(), kLinear);
    power.applySelectedModel(-1);
    power.applySelectedModel(4);
    EXPECT_EQ(power.currentModelIndex(), kPower);
    power.applySelectedModel(kExponential);
    EXPECT_EQ(&power.currentModel(), power.model(kExponential));
    EXPECT_EQ(power.model(4), nullptr);
    EXPECT_EQ(power.formulaText(kLinear), u"不可用.");
    EXPECT_EQ(power.failureMessage(kLinear), u"回归模型不可用. 无足够的数据. 必须有多于一对的数值.");
}

TEST_F(StatDataSetTest, SnapshotRestoresAfterDeletes)
{
    addX({1, 2, 3});
    addY({3, 5, 7});
    data.takeSnapshot();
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
    texts.resultText2.clear();
    data.dropSnapshot();
    EXPECT_FALSE(data.hasSnapshot());
    EXPECT_EQ(texts.resultText2, u"2");
    data.restoreSnapshot(); // nothing to restore
    EXPECT_EQ(data.nX(), 2u);
}

TEST_F(StatDataSetTest, SummaryTextOfAnEmptySet)
{
    EXPECT_EQ(data.summaryText(),
              u" X Data\r\n========\r\nn = 0\r\n\r\n Y Data\r\n========\r\nn = 0\r\n");
}

TEST_F(StatDataSetTest, SummaryTextLines)
{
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
    settings.precision = 2;
    settings.decimalSeparator = u',';
    settings.groupSeparator = u'.';
    addX({1234.5, 1});
    const std::u16string s = data.summaryText();
    EXPECT_NE(s.find(u"总和 = 1.235,5\r\n"), std::u16string::npos) << res::toUtf8(s);
    EXPECT_NE(s.find(u"平均 = 617,75\r\n"), std::u16string::npos) << res::toUtf8(s);
}

} // namespace
} // namespace tb
