#pragma once
// A folder of the running test's own for the files it writes, so that no test sees another's.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace rt::test {

// Unique per test and process, under $ESCAPE_TEST_TMP (or the system's temporary folder); made
// empty when the object is made and removed, with all it holds, when the object goes.
class TestDir {
public:
    explicit TestDir(const std::string& prefix) : path_(unique_path(prefix)) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TestDir() {
        namespace fs = std::filesystem;
        std::error_code ec;
        // Folders a test made read-only are opened again (each before it is entered), so that
        // everything can be removed.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(path_, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_directory(ec))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(path_, ec);
    }
    TestDir(const TestDir&) = delete;
    TestDir& operator=(const TestDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& rel) const { return path_ / rel; }

private:
    static std::filesystem::path unique_path(const std::string& prefix) {
        static std::atomic<int> counter{0};
        const char* env = std::getenv("ESCAPE_TEST_TMP");
        std::filesystem::path base = env && *env ? env : std::filesystem::temp_directory_path();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name =
            info ? std::string(info->test_suite_name()) + "." + info->name() : "no-test";
        // Parameterised tests have slashes in their names.
        for (char& c : name)
            if (c == '/') c = '_';
        return base / (prefix + "-" + name + "-" + std::to_string(::getpid()) + "-" +
                       std::to_string(++counter));
    }

    std::filesystem::path path_;
};

}  // namespace rt::test
