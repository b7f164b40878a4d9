// Link files the manager lacks are replaced by empty ones named after their type.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/engine_host.h"
#include "support/temp_dir.h"
#include "vesperkit/frame/tarn.h"

namespace {

// The temporary asset folder holds only cg/12.png. The CG link file therefore gets one entry,
// numbered 12, and the other types find nothing.
TEST(LinkFiles, MissingOnesAreEmptyStandIns) {
    test_support::TempDir assets;
    std::filesystem::create_directories(assets / "cg");
    std::ofstream(assets / "cg/12.png") << "x";
    platform::SteppedClock clock;
    // The clock is installed before Init and removed only after the root is released.
    platform::set_clock(&clock);
    host::ReferenceHost host(host::HostConfig{64, 48, 32, assets.path()});
    host.load_service_modules(VK_LIB_DIR);
    // Init answers 1 on success and leaves the root it made in g_pTARN.
    ASSERT_EQ(Init(host.hostcore(), 1), 1);
    CTARN* root = g_pTARN;
    EXPECT_EQ(root->link_file(kLinkFileCG)->GetNumof(), 1);
    EXPECT_TRUE(root->link_file(kLinkFileCG)->IsExist(12));
    struct Case {
        IVLTFile* file;
        const char* data;
        const char* link;
    };
    // Each type without files gets an empty link file whose names are "dummy_" plus the type, with
    // .dat for the data and .vlt for the link.
    const Case cases[] = {{root->link_file(kLinkFileWave), "dummy_wave.dat", "dummy_wave.vlt"},
                          {root->link_file(kLinkFileData), "dummy_data.dat", "dummy_data.vlt"},
                          {root->link_file(kLinkFileResource), "dummy_resource.dat", "dummy_resource.vlt"},
                          {root->link_file(kLinkFileBGM), "dummy_bgm.dat", "dummy_bgm.vlt"}};
    for (const Case& c : cases) {
        ASSERT_NE(c.file, nullptr);
        EXPECT_STREQ(c.file->GetDataFileName(), c.data);
        EXPECT_STREQ(c.file->GetLinkFileName(), c.link);
        // Loading id 1 gives null, and neither the data nor the sound check finds it.
        EXPECT_EQ(c.file->Load(1), nullptr);
        EXPECT_FALSE(c.file->IsExist(1));
        EXPECT_FALSE(c.file->IsExistSound(1));
        EXPECT_EQ(c.file->GetNumof(), 0);
    }
    // The root is released while the stepped clock is still set.
    host.release_root();
    platform::set_clock(nullptr);
}

}  // namespace
