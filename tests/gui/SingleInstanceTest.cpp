// The program's starts on one data folder: the folder's lock decides which is
// the instance, whatever the socket does.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <vector>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "app/core/AppState.h"
#include "engine/FileIo.h"
#include "tests/engine/ChildProcess.h"
#include "tests/gui/GuiFixtures.h"

#ifdef TB_PROGRAM_EXE
namespace {

using namespace tb;

class ProgramStarts : public ::testing::Test {
protected:
    ProgramStarts() { test::app(); }
    QString folder() const { return dir_.path() + QStringLiteral("/data"); }
    std::string file(const char* name) const { return (folder() + QLatin1Char('/') + QLatin1String(name)).toStdString(); }
    void SetUp() override { QDir().mkpath(folder()); }

    std::unique_ptr<QProcess> start(const QString& dataDir)
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p->setProcessEnvironment(env);
        p->start(QStringLiteral(TB_PROGRAM_EXE), {QStringLiteral("--data-dir"), dataDir});
        return p;
    }
    // Waits until the instance has written its state and serves its socket.
    void waitUntilRunning()
    {
        QElapsedTimer t;
        t.start();
        while (!std::filesystem::exists(file("set.dat")) && t.elapsed() < 10000)
            QThread::msleep(20);
        QThread::msleep(300);
    }
    static void end(QProcess& p)
    {
        p.terminate();
        if (!p.waitForFinished(5000)) {
            p.kill();
            p.waitForFinished();
        }
    }

    QTemporaryDir dir_;
};

// A holder of the folder that does not answer (stopped, or hung): the start
// waits about 2 s, says so and ends without touching the state.
TEST_F(ProgramStarts, AHolderThatDoesNotAnswerIsReportedAndTheStateLeftAlone)
{
    test::HoldingChild holder([&] {
        static std::unique_ptr<FileLock> lock;
        lock = std::make_unique<FileLock>(StateFilePaths::lockFileIn(folder().toStdString()));
        return lock->held();
    });
    ASSERT_TRUE(holder.held());
    QElapsedTimer t;
    t.start();
    auto p = start(folder());
    ASSERT_TRUE(p->waitForFinished(10000)) << "the start must end by itself";
    EXPECT_GE(t.elapsed(), 1500);
    EXPECT_EQ(p->exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(p->readAllStandardError()).contains(QStringLiteral("does not answer")));
    EXPECT_FALSE(std::filesystem::exists(file("set.dat")));
    EXPECT_FALSE(std::filesystem::exists(file("skins.ini")));
}

// The first instance stopped (SIGSTOP): later starts never open a second window.
TEST_F(ProgramStarts, AStoppedInstanceGetsNoSecondWindow)
{
    auto first = start(folder());
    ASSERT_TRUE(first->waitForStarted());
    waitUntilRunning();
    ::kill(pid_t(first->processId()), SIGSTOP);
    auto second = start(folder());
    const bool ended = second->waitForFinished(10000);
    ::kill(pid_t(first->processId()), SIGCONT);
    ASSERT_TRUE(ended);
    EXPECT_EQ(second->exitCode(), 1);
    EXPECT_EQ(first->state(), QProcess::Running);
    end(*first);
}

// The same folder through a symbolic link is the same instance; many starts at
// once leave exactly one running.
TEST_F(ProgramStarts, OneInstanceThroughLinksAndSimultaneousStarts)
{
    const QString link = dir_.path() + QStringLiteral("/link");
    ASSERT_TRUE(QFile::link(folder(), link));
    std::vector<std::unique_ptr<QProcess>> starts;
    for (int i = 0; i < 8; ++i)
        starts.push_back(start(i % 2 ? link : folder()));
    QElapsedTimer t;
    t.start();
    // (A QProcess learns that its program ended only in a wait or an event loop.)
    auto count = [&] {
        int n = 0;
        for (auto& p : starts)
            n += p->state() != QProcess::NotRunning && !p->waitForFinished(10);
        return n;
    };
    int running = count();
    while (running > 1 && t.elapsed() < 8000)
        running = count();
    QThread::msleep(500);
    running = count();
    EXPECT_EQ(running, 1);
    for (auto& p : starts) {
        if (p->state() != QProcess::NotRunning)
            end(*p);
        else
            EXPECT_EQ(p->exitCode(), 0) << "a later start hands over";
    }
}

} // namespace
#endif
