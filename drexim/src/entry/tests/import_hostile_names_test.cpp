// Import names and files that try to lead WG2REA astray: a link that would leave the run's own
// folder, a link that cannot be made, a pipe without a writer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host/batch/batch.h"
#include "host/errors/errors.h"
#include "import_fixture.h"

namespace {

class ImportHostileNames : public import_test::ImportFixture {
  protected:
    ImportHostileNames() : ImportFixture("imph") {}
    void SetUp() override {
        ImportFixture::SetUp();
        if (HasFatalFailure()) return;
        Declarations("");
        EmptyModel();
        tmp_ = dir_ + "/tmp";
        ASSERT_EQ(::mkdir(tmp_.c_str(), 0700), 0);
        ::setenv("TMPDIR", tmp_.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("TMPDIR");
        ImportFixture::TearDown();
    }
    // WG2REA with the console kept out of the test's output.
    int QuietImport(const std::string& file) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int ier = Import(file);
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        guerjo();
        return ier;
    }
    std::string tmp_;
};

TEST_F(ImportHostileNames, ALinkNeverLeavesTheFolderOfTheRun) {
    // The last three characters of a name hold a slash: its base name begins with "../".
    ASSERT_EQ(::mkdir((dir_ + "/d").c_str(), 0700), 0);
    Make("basic", "R12", "text", dir_ + "/ b");
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, tmp_.c_str(), IN_CREATE), 0);
    QuietImport(dir_ + "/d/../ b");
    // Only the run's own folder and the translator's scratch files appear in the shared one.
    std::vector<std::string> made;
    alignas(inotify_event) char buffer[8192];
    for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len > 0) made.emplace_back(event->name);
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    for (const std::string& name : made) {
        EXPECT_TRUE(name.rfind("vlkdxf-", 0) == 0 || name.rfind("t", 0) == 0) << name;
        EXPECT_NE(name, "_b");
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(tmp_ + "/_b")));
}

TEST_F(ImportHostileNames, ALinkThatCannotBeMadeFailsWithoutReadingAnythingElse) {
    // A base name with blanks too long for a link. Nothing of it may reach the translator in
    // pieces: a file named after the type word in the working folder stays unread.
    std::string base;
    for (int k = 0; k < 100; ++k) base += "a b";
    const std::string file = dir_ + "/" + base + ".dxf";
    Make("basic", "R12", "text", dir_ + "/dxf ");
    Make("basic", "R12", "text", dir_ + "/-t");
    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    const int ier = QuietImport(file);
    std::filesystem::current_path(here);
    EXPECT_EQ(ier, 19904);
    EXPECT_TRUE(Imported().empty());
    EXPECT_TRUE(std::filesystem::is_empty(tmp_));
}

TEST_F(ImportHostileNames, NoNameIsRefusedWithoutARun) {
    // Its empty word would let the next words slip into its place, and the log folder's ".log"
    // be read as the run's configuration.
    EXPECT_EQ(QuietImport(""), 19904);
    EXPECT_TRUE(Imported().empty());
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/.log"));
}

TEST_F(ImportHostileNames, APipeWithoutAWriterIsRefusedAtOnce) {
    const std::string fifo = dir_ + "/pipe.dxf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Should the import wait for a writer, one comes after half a minute and the wait shows.
    std::atomic<bool> done{false}, came{false};
    std::thread writer([&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Opens only while a reader waits; then gives end of file at once.
        for (int k = 0; k < 100 && !done; ++k) {
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                came = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    const int ier = QuietImport(fifo);
    done = true;
    writer.join();
    EXPECT_EQ(ier, 19904);
    EXPECT_FALSE(came) << "the import waited for a writer";
    EXPECT_TRUE(Imported().empty());
}

TEST_F(ImportHostileNames, NamesTheTranslatorWouldTakeApartAreReadThroughALink) {
    // Beside each name stands a file the translator would read were the name taken apart at
    // its blank or expanded at its "$"; it holds other elements. The import must read the file
    // it was given, and name its log after it.
    ::setenv("VLKTEST_VAR", "x", 1);
    ASSERT_EQ(::mkdir((dir_ + "/my data").c_str(), 0700), 0);
    const struct {
        const char* name;
        const char* decoy;
        const char* log;
    } cases[] = {
        {"my data/plain.dxf", "my", "plain"},            // a blank in the folder only
        {"cost$VLKTEST_VAR.dxf", "costx.dxf", "cost_VLKTEST_VAR"},  // a variable's name
        {"plan b", "plan", ""},                          // a blank among the type's characters
    };
    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    // Named from the folder of the run too: the link must lead to the file, not beside itself.
    for (const bool relative : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (relative ? " relative" : ""));
            Make("basic", "R12", "text", dir_ + "/" + c.name);
            Make("edges", "R2000", "text", dir_ + "/" + c.decoy);
            EmptyModel();
            EXPECT_EQ(QuietImport(relative ? c.name : dir_ + "/" + c.name), 0);
            EXPECT_EQ(Imported().size(), 4u) << import_test::Describe(Imported());
            if (*c.log != '\0') {
                EXPECT_TRUE(std::filesystem::exists(dir_ + "/" + c.log + ".log"));
            }
            EXPECT_TRUE(std::filesystem::is_empty(tmp_));
        }
    }
    std::filesystem::current_path(here);
    ::unsetenv("VLKTEST_VAR");
}

TEST_F(ImportHostileNames, BatchMembersInAFolderWithBlanksAreReadAndUnpassableNamesRefused) {
    // The files are in a folder with a blank: members are read through links. A member whose
    // model name holds a blank or a "$" cannot be named to the translator: it is reported and
    // the next member still runs. Nothing is read as a configuration from the working folder.
    host::model::clear_all();
    const std::string in = dir_ + "/in dir";
    std::filesystem::create_directories(in);
    std::filesystem::create_directories(dir_ + "/dir");
    for (const char* member : {"A", "my model", "c$HOME"}) {
        Make("basic", "R12", "text", in + "/" + member + ".dxf");
        Make("basic", "R12", "text", dir_ + "/dir/" + member + ".dxf");
    }
    const auto load = [&](const std::string& library) {
        std::string why;
        ASSERT_TRUE(host::batch::load_text("DXFDWG DXF\nCURVE 0.1\nDXFILE \"" + in +
                                               "\"\nVLKFILE \"" + library +
                                               "\"\nMEMBER \"my model\" \"c$HOME\" A\n",
                                           &why))
            << why;
    };
    auto* wg2job = reinterpret_cast<int (*)()>(ModuleSymbol("wg2job"));
    ASSERT_NE(wg2job, nullptr);
    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    const auto run = [&] {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        wg2job();
        const std::string said =
            testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        host::batch::reset();
        guerjo();
        return said;
    };
    load(dir_);
    std::string said = run();
    EXPECT_TRUE(std::filesystem::exists(dir_ + "/A.vlm")) << said;
    EXPECT_EQ(said.find("'dir/"), std::string::npos) << said;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        const std::string file = entry.path().filename().string();
        EXPECT_TRUE(file.find(".vlm") == std::string::npos || file == "A.vlm") << file;
    }
    EXPECT_TRUE(std::filesystem::is_empty(tmp_));
    // A library folder with a blank cannot be named either: no member runs.
    std::filesystem::remove(dir_ + "/A.vlm");
    const std::string library = dir_ + "/lib dir";
    std::filesystem::create_directories(library);
    load(library);
    said = run();
    EXPECT_TRUE(std::filesystem::is_empty(library)) << said;
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/A.vlm"));
    EXPECT_EQ(said.find("'dir/"), std::string::npos) << said;
    std::filesystem::current_path(here);
}

TEST_F(ImportHostileNames, APipeFedWithoutEndIsRefusedAtOnce) {
    // The writer would go on for a minute; a reader that waits for the end shows it.
    const std::string fifo = dir_ + "/fed.dxf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The writer learns of the reader's end from its write's failure.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    std::atomic<bool> done{false}, ranOut{false};
    std::thread writer([&] {
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        if (fd < 0) return;
        // Without waiting in a write: the opening below that frees a waiting open is a reader
        // that reads nothing, and a full pipe would hold a blocked writer for ever.
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        const std::string text = "999\ncomment\n";
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done) {
            if (std::chrono::steady_clock::now() >= until) {
                ranOut = true;
                break;
            }
            if (::write(fd, text.data(), text.size()) >= 0) continue;
            if (errno != EAGAIN) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ::close(fd);
    });
    // The writer's open waits for a reader; one that never comes is ended by opening here.
    const int ier = QuietImport(fifo);
    done = true;
    const int unblock = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    writer.join();
    if (unblock >= 0) ::close(unblock);
    std::signal(SIGPIPE, previous);
    EXPECT_EQ(ier, 19904);
    EXPECT_FALSE(ranOut) << "the import read the writer to its end";
    EXPECT_TRUE(Imported().empty());
}

}  // namespace
