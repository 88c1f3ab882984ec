// The plot page on a data set: the controls of each plot kind, the choices
// kept between runs, the no-data state, the model's failure behind the link,
// the tooltip of a tick dot, and the saved bitmap against a fixture.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>

#include "app/core/AppState.h"
#include "engine/FileIo.h"
#include "engine/RandomSource.h"
#include "gui/pages/PageMenuBar.h"
#include "gui/pages/StatPlotPage.h"
#include "platform/QtText.h"
#include "resources/Resources.h"
#include "tests/gui/GuiFixtures.h"
#include "tests/gui/PageDriving.h"

namespace tb {
namespace {

QString text(int id) { return QString::fromStdU16String(std::u16string(res::text(id))); }

// Each test gets its own scratch folder, state and page. The page is made by open rather than by
// the constructor, so a test fixes the data and the scale before it exists.
class PlotPageTest : public ::testing::Test {
protected:
    // The save dialog opens in the home folder the first time: a scratch one.
    PlotPageTest() : home_(qgetenv("HOME"))
    {
        // The QApplication must exist before a widget is made.
        test::app();
        qputenv("HOME", dir_.path().toUtf8());
    }
    ~PlotPageTest() override
    {
        // The page goes while everything it uses still stands. Left to the member order, messages_
        // would be destroyed before page_, although the page's message handler writes to it.
        page_.reset();
        qputenv("HOME", home_);
    }

    // Replaces the data and starts a run. The page is made on the first call and reused
    // afterwards, so its choices can carry over between runs. For the same reason shift counts
    // only on the call that makes the page; another scale needs page_.reset() first.
    StatPlotPage& open(const std::vector<double>& x, const std::vector<double>& y, int shift = 0)
    {
        // Cleared first, so that a second open in one test works on the new values alone.
        state_.statistics().clearAll();
        state_.statistics().addValues(x, y);
        if (!page_)
            page_ = std::make_unique<StatPlotPage>(state_, DisplayScale::fromScale(1 << shift));
        page_->setMessages([this](const QString& t, MessageKind kind) {
            messages_.push_back({t, kind});
            return true;
        });
        // EXPECT and not ASSERT: the ASSERT macros return without a value, which a function
        // returning a reference can't do.
        EXPECT_TRUE(page_->openRun(nullptr));
        return *page_;
    }
    // The controls carry their id as object name, in decimal. isHidden tells the control's own
    // state, where isVisible would also be false as long as the window round it isn't shown. The
    // id must be one that the page has a widget for.
    bool shown(int id) const { return !page_->window()->findChild<QWidget*>(QString::number(id))->isHidden(); }
    bool enabled(int id) const { return page_->window()->findChild<QWidget*>(QString::number(id))->isEnabled(); }
    QString labelText(int id) const { return page_->window()->findChild<QLabel*>(QString::number(id))->text(); }

    QByteArray home_;
    QTemporaryDir dir_;
    NullWarningSink warnings_;
    DefaultRandomSource random_;
    // Declared after warnings_ and random_, which its initialiser takes. The empty string stands
    // for no data folder, so nothing is read from or kept in files.
    AppState state_{std::string(), warnings_, random_};
    std::unique_ptr<StatPlotPage> page_;
    std::vector<std::pair<QString, MessageKind>> messages_;
};

const std::vector<double> kX{1, 2, 3, 4, 5}, kY{2, 4, 5, 4, 5};

TEST_F(PlotPageTest, EachKindShowsItsControls)
{
    StatPlotPage& page = open(kX, kY);
    using P = StatPlotPage;
    // One row per kind. Each row puts the same seven controls either in shown or in hidden, so a
    // control left over from the kind before is noticed. The line plot comes last because the page
    // starts on it: its row then tests a change back and not just the first state.
    struct Case {
        int command, title, label;
        std::vector<int> shown, hidden;
    } cases[] = {
        {P::kShowHistogram, 40181, 40165, {P::kDataSetList, P::kBinsLabel, P::kBinsList},
         {P::kModelList, P::kModelLabel, P::kFormula, P::kMoreInfo}},
        {P::kShowScatterPlot, 40182, 40166, {P::kModelList, P::kModelLabel, P::kFormula},
         {P::kDataSetList, P::kBinsLabel, P::kBinsList, P::kMoreInfo}},
        {P::kShowLinePlot, 40180, 40165, {P::kDataSetList},
         {P::kModelList, P::kModelLabel, P::kFormula, P::kBinsLabel, P::kBinsList, P::kMoreInfo}},
    };
    EXPECT_EQ(page.title(), text(40180));
    for (const Case& c : cases) {
        page.command(c.command);
        // Names the row by its command in the message of a failed check.
        SCOPED_TRACE(c.command);
        EXPECT_EQ(page.title(), text(c.title));
        EXPECT_EQ(labelText(P::kDataSetLabel), text(c.label));
        for (int id : c.shown)
            EXPECT_TRUE(shown(id)) << id;
        for (int id : c.hidden)
            EXPECT_FALSE(shown(id)) << id;
    }
    // The menu bar: the popup of the three kinds and the save item.
    PageMenuBar& bar = page.window()->pageMenuBar();
    // The ASSERTs here stop the test before a missing button or menu entry is used on the next
    // line.
    ASSERT_NE(bar.button(P::kSave), nullptr);
    EXPECT_EQ(bar.button(P::kSave)->text(), QStringLiteral("  保存..."));
    QToolButton* popup = bar.findChild<QToolButton*>(QStringLiteral("popup0"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->text(), QStringLiteral("选择绘图"));
    ASSERT_EQ(popup->menu()->actions().size(), 3);
    EXPECT_EQ(popup->menu()->actions()[1]->text(), QStringLiteral("柱状图"));
    page.closeRun();
}

TEST_F(PlotPageTest, ChoicesStayForLaterRuns)
{
    StatPlotPage& page = open(kX, kY);
    page.command(StatPlotPage::kShowHistogram);
    auto* bins = page.window()->findChild<QComboBox*>(QString::number(StatPlotPage::kBinsList));
    // Eleven entries have the indexes 0 to 10, so the index 10 sent below is the last one.
    ASSERT_EQ(bins->count(), 11);
    EXPECT_EQ(bins->currentText(), QStringLiteral("10"));
    // The signal is sent directly because setCurrentIndex doesn't emit activated. It leaves the
    // box's own text as it was, so the next check reads what the page took from the signal.
    bins->activated(10); // as the user picks "15"
    EXPECT_EQ(page.histogramBins(), 15);
    page.chooseDataSet(kBothLists);
    // A cast to a reference throws if the page shows another kind, so the test fails here instead
    // of going on with a null pointer.
    auto& shownPlot = dynamic_cast<HistogramPlot&>(page.currentPlot());
    EXPECT_EQ(shownPlot.bins().binCount(), 15);
    page.closeRun();

    // The same page object begins a second run, now with nothing chosen by the test. The kind, the
    // data set and the bin count must all come from the first run.
    open(kX, kY);
    EXPECT_EQ(page.plotKind(), StatPlotPage::kHistogram);
    EXPECT_EQ(page.dataSetChoice(), kBothLists);
    // Looked up again, so the test doesn't depend on the first run's widget still being there.
    bins = page.window()->findChild<QComboBox*>(QString::number(StatPlotPage::kBinsList));
    EXPECT_EQ(bins->currentText(), QStringLiteral("15"));
    for (int set : {kXList, kYList, kBothLists}) {
        page.chooseDataSet(set);
        EXPECT_EQ(dynamic_cast<HistogramPlot&>(page.currentPlot()).bins().binCount(), 15);
    }
    page.closeRun();
}

TEST_F(PlotPageTest, NoDataDisablesAllButTheDataSetList)
{
    // Only the first list has values. The page begins with data to show and loses it when the
    // empty second list is chosen.
    StatPlotPage& page = open(kX, {});
    EXPECT_TRUE(enabled(StatPlotPage::kDataSetLabel));
    page.chooseDataSet(kYList);
    EXPECT_TRUE(page.currentPlot().noData());
    EXPECT_TRUE(enabled(StatPlotPage::kDataSetList));
    // The model and bins controls are checked although the page is on the line plot: whether they
    // are enabled must follow the data and not the kind on show.
    for (int id : {StatPlotPage::kDataSetLabel, StatPlotPage::kModelList, StatPlotPage::kFormula,
                   StatPlotPage::kBinsLabel, StatPlotPage::kBinsList, StatPlotPage::kModelLabel})
        EXPECT_FALSE(enabled(id)) << id;
    // The no-data text in grey in the shown image.
    const QImage& image = page.image()->picture();
    // Counts over the inside of the frame at scale 1, right of the axis at x 25 and above the base
    // line at y 139. The bound is loose since the number of text pixels depends on the font.
    int grey = 0;
    for (int y = 0; y < 140; ++y)
        for (int x = 25; x < 240; ++x)
            grey += (image.pixel(x, y) & 0xFFFFFF) == 0x969696;
    EXPECT_GT(grey, 20);
    page.chooseDataSet(kXList);
    EXPECT_TRUE(enabled(StatPlotPage::kBinsList));
    page.closeRun();
}

TEST_F(PlotPageTest, UnavailableModelOffersItsReason)
{
    // The -1 makes the power model unavailable for these pairs, while the linear model still fits
    // them.
    StatPlotPage& page = open({-1, 2, 3}, {1, 2, 3});
    page.command(StatPlotPage::kShowScatterPlot);
    EXPECT_FALSE(shown(StatPlotPage::kMoreInfo)); // linear is available
    page.chooseModel(kPower);
    // With no curve to describe, the formula's label carries a fixed text in place of an equation.
    EXPECT_EQ(labelText(StatPlotPage::kFormula), text(40177));
    ASSERT_TRUE(shown(StatPlotPage::kMoreInfo));
    EXPECT_TRUE(dynamic_cast<ScatterPlot&>(page.currentPlot()).pairs().curveInvalid());
    // The same number names the link's widget and serves as its command.
    page.command(StatPlotPage::kMoreInfo);
    // Exactly one message: choosing the unavailable model reported nothing by itself, only the
    // link did.
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].first, text(40176));
    EXPECT_EQ(messages_[0].second, MessageKind::Information);
    page.chooseModel(kLinear);
    EXPECT_FALSE(shown(StatPlotPage::kMoreInfo));
    EXPECT_TRUE(labelText(StatPlotPage::kFormula).startsWith(QStringLiteral("y=")));
    page.closeRun();
}

TEST_F(PlotPageTest, TappingATickDotShowsItsLabel)
{
    StatPlotPage& page = open({12345.5, 12346.25, 12349.75}, {});
    PlotAxis& axis = page.currentPlot().geometry().verticalAxis();
    ASSERT_TRUE(axis.markersInstead());
    // Tick positions count upwards from the base line at row 139, while image rows count
    // downwards. A tick at position 50 would lie in row 89.
    const int y = 139 - axis.tick(2).position;
    // The dots stand 7 pixels left of the axis, here at x 18. The tap lands one row below the
    // centre, so a near hit must count too.
    page.tapPlot(25 - 7, y + 1);
    QLabel* tip = page.tooltip();
    ASSERT_FALSE(tip->isHidden());
    EXPECT_EQ(tip->text(), toQString(axis.tick(2).label));
    EXPECT_EQ(tip->geometry().topLeft(), QPoint(24, y));
    EXPECT_EQ(tip->height(), 17);
    // Ten pixels wider than the text but at least 20: a text of 7 pixels gives 20, one of 50 gives
    // 60.
    EXPECT_EQ(tip->width(), std::max(20, QFontMetrics(tip->font()).horizontalAdvance(tip->text()) + 10));
    // The picture on the screen and the palette bitmap are separate copies, and both must show the
    // selection.
    EXPECT_EQ(page.image()->picture().pixel(25 - 7, y) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(page.image()->bitmap().pixel(25 - 7, y), BitmapExporter::Red);

    page.tapPlot(120, 70); // inside the plot: no dot
    EXPECT_TRUE(tip->isHidden());
    EXPECT_EQ(page.image()->picture().pixel(25 - 7, y) & 0xFFFFFF, 0x00FF00u);
    page.closeRun();
}

TEST_F(PlotPageTest, TooltipStaysInsideTheRightEdge)
{
    // Wide horizontal labels: rotated, then dots.
    StatPlotPage& page = open({1234567.5, 1234568.25, 1234569.5, 1234571.75}, {1, 2, 3, 4});
    page.command(StatPlotPage::kShowScatterPlot);
    PlotAxis& axis = page.currentPlot().geometry().horizontalAxis();
    ASSERT_TRUE(axis.markersInstead());
    // The last tick is nearest the right edge, where a tooltip starting at its dot has the least
    // room.
    const AxisTick& last = axis.tick(axis.tickCount() - 1);
    page.tapPlot(25 + last.position, 139 + 7);
    QLabel* tip = page.tooltip();
    ASSERT_FALSE(tip->isHidden());
    // QRect::right is left + width - 1, so 237 means that the tooltip ends just before x 238.
    EXPECT_EQ(tip->geometry().right(), 238 - 1);
    EXPECT_EQ(tip->y(), 139 + 14);
    page.closeRun();
}

TEST_F(PlotPageTest, SavedBitmapMatchesTheFixture)
{
    StatPlotPage& page = open(kX, kY);
    page.command(StatPlotPage::kShowScatterPlot);
    // The least-squares line through these five pairs is y = 0.6x + 2.2.
    page.chooseModel(kLinear);
    const QString path = dir_.filePath(QStringLiteral("plot"));
    page.window()->show(); // the dialog stands over the page
    test::chooseFile(path); // the extension is added
    page.command(StatPlotPage::kSave);
    const FileRead saved = readWholeFile(path.toStdString() + ".bmp");
    const FileRead fixture = readWholeFile(TB_SOURCE_DIR "/tests/gui/fixtures/plot-scatter-linear.bmp");
    ASSERT_TRUE(saved.ok());
    ASSERT_TRUE(fixture.ok());
    // 14 bytes of file header, 40 of info header and 16 palette entries of 4 bytes make 118. The
    // 240 x 200 pixels at half a byte each add 24000. At double scale the pixels take 480 x 400 /
    // 2 = 96000, hence 96118 below.
    EXPECT_EQ(saved.bytes.size(), 24118u);
    // Compared as a bool, so a difference doesn't print both files byte by byte.
    EXPECT_TRUE(saved.bytes == fixture.bytes) << "the saved plot differs from the fixture";
    page.closeRun();

    // Without this open would keep the page of scale 1 and ignore the new shift.
    page_.reset();
    StatPlotPage& twice = open(kX, kY, 1);
    const std::string bigPath = dir_.filePath(QStringLiteral("big.bmp")).toStdString();
    ASSERT_TRUE(twice.savePlot(bigPath));
    EXPECT_EQ(readWholeFile(bigPath).bytes.size(), 96118u);
    // The PNG holds the same pixels at the same scale.
    const QString pngPath = dir_.filePath(QStringLiteral("big.PNG"));
    ASSERT_TRUE(twice.savePlot(pngPath.toStdString()));
    QImage png(pngPath, "PNG");
    ASSERT_FALSE(png.isNull());
    EXPECT_TRUE(png.convertToFormat(QImage::Format_RGB32) ==
                twice.image()->paletteImage().convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(png.width(), twice.image()->bitmap().width());
    twice.closeRun();
}

TEST_F(PlotPageTest, AFileThatCannotBeWrittenChangesNothing)
{
    StatPlotPage& page = open(kX, kY);
    // A plain file used as if it were a folder: no path below it can be created. It is closed
    // while empty, so a size of 0 afterwards shows that the failed save left it alone.
    const QString notAFolder = dir_.filePath(QStringLiteral("file"));
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(page.savePlot((notAFolder + QStringLiteral("/plot.bmp")).toStdString()));
    EXPECT_EQ(QFileInfo(notAFolder).size(), 0);
    page.closeRun();
}

#ifdef TB_PROGRAM_EXE
// Command 23040 in the program, as --page plot runs it: the picture and the saved bitmap.
TEST_F(PlotPageTest, TheProgramSavesTheScatterPlot)
{
    const QString png = dir_.filePath(QStringLiteral("page.png")), bmp = dir_.filePath(QStringLiteral("plot.bmp"));
    // The pairs of kX and kY typed as keys: 1 to 5 each followed by command 104, then 2, 4, 5, 4,
    // 5 each followed by 105. Equal data lets the result be compared with the fixture of the page
    // test.
    const QString keys = QStringLiteral("1 #104 2 #104 3 #104 4 #104 5 #104 2 #105 4 #105 5 #105 4 #105 5 #105");
    QProcess p;
    p.start(QStringLiteral(TB_PROGRAM_EXE), {"--screenshot", png, "--page", "plot", "--plot", "scatter", "--plot-model",
                                              "lin", "--keys", keys, "--plot-save", bmp, "--scale", "1"});
    // False when the program can't be started or still runs after 60 seconds.
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QImage(png).size(), QSize(240, 294));
    const FileRead saved = readWholeFile(bmp.toStdString());
    const FileRead fixture = readWholeFile(TB_SOURCE_DIR "/tests/gui/fixtures/plot-scatter-linear.bmp");
    EXPECT_TRUE(saved.ok() && saved.bytes == fixture.bytes);

    // Each option gets a value that the program doesn't accept. It must end with exit code 2
    // instead of falling back on a default.
    for (const QStringList& bad : {QStringList{"--plot", "pie"}, QStringList{"--bins", "4"},
                                   QStringList{"--plot-data", "z"}, QStringList{"--plot-model", "cubic"}}) {
        QProcess refused;
        refused.start(QStringLiteral(TB_PROGRAM_EXE), QStringList{"--screenshot", png, "--page", "plot"} + bad);
        ASSERT_TRUE(refused.waitForFinished(60000));
        EXPECT_EQ(refused.exitCode(), 2) << bad.join(' ').toStdString();
    }
    // A plot option without --page plot is refused in the same way.
    QProcess noPage;
    noPage.start(QStringLiteral(TB_PROGRAM_EXE), {"--screenshot", png, "--plot", "line"});
    ASSERT_TRUE(noPage.waitForFinished(60000));
    EXPECT_EQ(noPage.exitCode(), 2);
}
#endif

} // namespace
} // namespace tb
