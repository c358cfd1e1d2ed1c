// The build folder serves one build at a time also between two sessions on
// two threads of one program: the second waits, told in its own window, until
// the first one's outermost scope ends.
#include <atomic>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "macro_build/build_folder.h"
#include "macro_build/build_folder_lock.h"
#include "support/recording_window.h"
#include "support/temporary_folder.h"

namespace {

TEST(BuildFolderLock, ASecondThreadWaitsForTheFirstThreadsBuild) {
    TemporaryFolder folder;
    userDataDir = wxString(folder.Path().string());
    RecordingWindow firstWindow;
    RecordingWindow secondWindow;
    std::promise<void> firstHolds;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::thread first([&] {
        const BuildFolderScope scope;
        EXPECT_TRUE(TakeBuildFolder(firstWindow));
        firstHolds.set_value();
        released.wait();
    });
    firstHolds.get_future().wait();

    // The first lets go once the second has waited a while.
    std::atomic<bool> letGo{false};
    secondWindow.keepAlive = [&] {
        if (secondWindow.keepAliveCalls == 5 && !letGo.exchange(true)) release.set_value();
    };
    bool secondTook = false;
    std::thread second([&] {
        const BuildFolderScope scope;
        secondTook = TakeBuildFolder(secondWindow);
    });
    second.join();
    // A second that took the folder at once never waited: the first is let go all the same.
    const bool waited = letGo.exchange(true);
    if (!waited) release.set_value();
    first.join();

    EXPECT_TRUE(secondTook);
    EXPECT_TRUE(waited) << "the second took the folder while the first held it";
    EXPECT_EQ(secondWindow.buildPane, "Waiting for another build in this data folder to finish...\n");
    EXPECT_EQ(firstWindow.buildPane, "");
    userDataDir.clear();
}

}  // namespace
