// The data-set file commands through the file dialogs as a user drives them:
// a save that loads back, the last path offered again, the default extension,
// the dialog's own overwrite question, and the failures that change nothing
// and say so.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/core/AppState.h"
#include "engine/RandomSource.h"
#include "gui/pages/DataSetFiles.h"
#include "tests/gui/GuiFixtures.h"
#include "tests/gui/PageDriving.h"

namespace tb {
namespace {

using test::chooseFile;

// Runs save, load, CSV export and CSV import on a real AppState and a temporary folder. Each
// command blocks in a file dialog, so a test first arms a helper that will answer the dialog and
// only then calls the command. What the commands tell the user goes into messages, and answer is
// the reply they get; the file dialog's own overwrite question does not pass through there. The
// last test reads the ready-made FileDialog settings without showing them.
class DataSetFilesTest : public ::testing::Test {
protected:
    DataSetFilesTest()
    {
        test::app();
        // Made in the body and not in an initialiser, so that the application exists first.
        files_ = std::make_unique<DataSetFiles>(state, DisplayScale::fromScale(1),
                                                [this](const QString& text, MessageKind kind) {
                                                    // Reads answer at the time of the call, so a test
                                                    // can change the reply between two commands.
                                                    messages.push_back({text, kind});
                                                    return answer;
                                                });
    }
    QString path(const char* name) const { return dir_.filePath(QLatin1String(name)); }
    StatDataSet& data() { return state.statistics(); }

    // The sink and the random source come before state, which is built from them, and files_ comes
    // after it. Members are destroyed in reverse, so each one goes before what it was given.
    NullWarningSink sink_;
    DefaultRandomSource random_;
    AppState state{std::string(), sink_, random_};
    QTemporaryDir dir_;
    std::unique_ptr<DataSetFiles> files_;
    std::vector<std::pair<QString, MessageKind>> messages;
    bool answer = true; // to a question
};

TEST_F(DataSetFilesTest, SavedDataSetLoadsBackAndTheDialogsRememberTheirPaths)
{
    data().addX(1.5);
    data().addX(-2);
    data().addY(7);
    chooseFile(path("points")); // the extension is added
    files_->save(nullptr);
    ASSERT_TRUE(QFile::exists(path("points.tbf")));
    // The remembered path includes the added extension, so the next dialog offers the file that
    // was really written.
    EXPECT_EQ(files_->saveDialog().path(), path("points.tbf"));

    // Empties the data set so that the values checked below can only come from the file.
    data().clearAll();
    chooseFile(path("points.tbf"));
    EXPECT_TRUE(files_->load(nullptr));
    EXPECT_EQ(std::vector<double>(data().xValues().begin(), data().xValues().end()), (std::vector<double>{1.5, -2}));
    EXPECT_EQ(data().nY(), 1u);
    EXPECT_EQ(state.world().texts().resultText2, u"2") << "the counts are written again";
    EXPECT_TRUE(messages.empty());

    // The next save offers the last file, and saving over it is asked by the dialog alone.
    QString offered;
    int overwriteQuestions = 0;
    // Looks inside the dialog before accepting it, which chooseFile() leaves no room for.
    test::whenModal<QFileDialog>([&](QFileDialog& d) {
        offered = d.selectedFiles().value(0);
        EXPECT_EQ(d.nameFilters(), QStringList{QStringLiteral("Tallybrook file (*.tbf)")});
        // The overwrite question is a QMessageBox the test can reach only when Qt draws the dialog
        // itself.
        EXPECT_TRUE(d.testOption(QFileDialog::DontUseNativeDialog));
        // Armed before accept(), because the question opens and blocks inside that call.
        test::whenModal<QMessageBox>([&](QMessageBox& box) {
            ++overwriteQuestions;
            box.button(QMessageBox::Yes)->click();
        });
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so
        // QFileDialog's version with its check for an existing file still runs.
        static_cast<QDialog&>(d).accept(); // the dialog's own checks run
    });
    data().addY(8);
    files_->save(nullptr);
    EXPECT_EQ(offered, path("points.tbf"));
    // One question from the dialog and no message from the command: the user is not asked twice.
    EXPECT_EQ(overwriteQuestions, 1);
    EXPECT_TRUE(messages.empty());
    // X 1.5 and -2 and Y 7 and 8 take 8 bytes each, and with 3 bytes more the file has 35.
    // Appending to the old file would give a larger size.
    EXPECT_EQ(QFile(path("points.tbf")).size(), 3 + 8 * 4);
}

TEST_F(DataSetFilesTest, CsvExportImportsBackAfterTheQuestionAndReports)
{
    data().addX(0.1);
    data().addX(2);
    data().addY(-3);
    chooseFile(path("points")); // the extension is added
    files_->exportCsv(nullptr);
    ASSERT_TRUE(QFile::exists(path("points.csv")));
    EXPECT_TRUE(messages.empty());

    // No to the question: nothing changes.
    data().addY(9);
    // The data set now has two Y values and the file one, so an import that went ahead despite the
    // No would show in nY().
    answer = false;
    chooseFile(path("points.csv"));
    EXPECT_FALSE(files_->importCsv(nullptr));
    EXPECT_EQ(data().nY(), 2u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].second, MessageKind::Question);

    messages.clear();
    answer = true;
    chooseFile(path("points.csv"));
    EXPECT_TRUE(files_->importCsv(nullptr));
    // Compared exactly, so the text must carry enough digits for 0.1 to read back as the same
    // double.
    EXPECT_EQ(std::vector<double>(data().xValues().begin(), data().xValues().end()), (std::vector<double>{0.1, 2}));
    // The import replaces the data: the 9 added after the export is gone.
    EXPECT_EQ(std::vector<double>(data().yValues().begin(), data().yValues().end()), (std::vector<double>{-3}));
    // The question comes first and the report second, after the values are in.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].second, MessageKind::Information);
    EXPECT_TRUE(messages[1].first.contains(QStringLiteral("X 2"))) << messages[1].first.toStdString();
}

TEST_F(DataSetFilesTest, CancelledDialogsDoNothing)
{
    data().addX(3);
    test::cancelFileDialog();
    EXPECT_FALSE(files_->load(nullptr));
    // Armed again, as the load used up the first cancel.
    test::cancelFileDialog();
    files_->save(nullptr);
    EXPECT_EQ(data().nX(), 1u);
    EXPECT_TRUE(messages.empty());
    // The emptiness check that follows means something only if the folder was really made.
    EXPECT_TRUE(dir_.isValid());
    EXPECT_TRUE(QDir(dir_.path()).isEmpty());
}

TEST_F(DataSetFilesTest, FilesThatCannotBeUsedChangeNothingAndSaySo)
{
    data().addX(4);
    data().addY(5);
    {
        // The inner block closes the file, and so flushes it, before a load reads it.
        QFile text(path("notes.tbf"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("hello\n");
    }
    // A pipe has a name like a file, but opening one to read normally waits for a writer. The load
    // has to turn it down without hanging.
    ASSERT_EQ(mkfifo(path("pipe.tbf").toLocal8Bit().constData(), 0600), 0);
    struct Case {
        const char* file;
        const char* says;
    } cases[] = {{"notes.tbf", "不是数据集文件"}, {"pipe.tbf", "无法读取"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        messages.clear();
        chooseFile(path(c.file));
        EXPECT_FALSE(files_->load(nullptr));
        EXPECT_EQ(data().nX(), 1u) << "the data set is unchanged";
        EXPECT_EQ(data().nY(), 1u);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].first.contains(QString::fromUtf8(c.says))) << messages[0].first.toStdString();
        // The message must name the file as well as the reason.
        EXPECT_TRUE(messages[0].first.contains(path(c.file)));
        EXPECT_EQ(messages[0].second, MessageKind::Error);
    }

    // A folder that went away: the save is reported as not done.
    messages.clear();
    // The folder must exist while the file is being chosen, so that the failure comes from the
    // write and not from the dialog.
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("stick")));
    test::chooseFileThenLoseItsFolder(path("stick/points.tbf"));
    files_->save(nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].first.contains(QStringLiteral("无法写入文件"))) << messages[0].first.toStdString();
    EXPECT_EQ(messages[0].second, MessageKind::Error);
}

// The load dialog has no default extension, while each save dialog has the one its filter shows.
TEST(FileDialogTest, TheFourDialogs)
{
    const DisplayScale s = DisplayScale::fromScale(1);
    struct Case {
        FileDialog dialog;
        FileDialog::Kind kind;
        const char* filter;
        const char* extension;
    } cases[] = {
        {FileDialog::dataSetLoad(s), FileDialog::Open, "Tallybrook file (*.tbf)", ""},
        {FileDialog::dataSetSave(s), FileDialog::Save, "Tallybrook file (*.tbf)", "tbf"},
        {FileDialog::summarySave(s), FileDialog::Save, "Text file (*.txt)", "txt"},
        {FileDialog::plotSave(s), FileDialog::Save, "Windows Bitmap (*.bmp)", "bmp"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.dialog.kind(), c.kind);
        EXPECT_EQ(c.dialog.nameFilter(), QString::fromLatin1(c.filter));
        EXPECT_EQ(c.dialog.defaultExtension(), QString::fromLatin1(c.extension));
        EXPECT_TRUE(c.dialog.path().isEmpty());
    }
    // A description without its pattern gets it.
    FileDialog d(FileDialog::Open, s);
    d.setFilter(QStringLiteral("Pictures"), QStringLiteral("*.png"));
    EXPECT_EQ(d.nameFilter(), QStringLiteral("Pictures (*.png)"));
}

} // namespace
} // namespace tb
