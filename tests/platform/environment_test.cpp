// The runtime library's environment: its copy of the process environment, looked up and
// changed under one lock, names in any letter case. On Windows every change reaches the
// process environment too; on Linux the process environment stays as the process was started.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "os.h"
#include "process_environment.h"

namespace {

// The value as the bridge reads it: looked up and copied under the environment's lock.
std::optional<std::string> variable(const std::string& name) {
    os::lockEnvironment();
    const char* value = os::getenv(name.c_str());
    std::optional<std::string> copy = value ? std::optional<std::string>(value) : std::nullopt;
    os::unlockEnvironment();
    return copy;
}

int put(const std::string& text) { return os::putenv(text.c_str()); }

// What the process environment, which child processes inherit, holds of a variable that was
// not set when the process started, after a change gave it this value: the value on Windows;
// on Linux, where the library never writes the process environment, still nothing.
std::optional<std::string> processAfterChange(std::optional<std::string> changed) {
#ifdef _WIN32
    return changed;
#else
    (void)changed;
    return std::nullopt;
#endif
}

// Removes the variable when the test ends, whatever happened.
struct Variable {
    std::string name;
    explicit Variable(std::string n) : name(std::move(n)) {}
    ~Variable() { put(name + "="); }
};

TEST(Environment, AValueSetIsFoundUnderAnyLetterCase) {
    Variable v("DuzEnvCase");
    ASSERT_EQ(put("DuzEnvCase=abc"), 0);
    for (const char* name : {"DuzEnvCase", "DUZENVCASE", "duzenvcase"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(variable(name), "abc");
    }
    ASSERT_EQ(put("DUZENVCASE=xyz"), 0);
    EXPECT_EQ(variable("DuzEnvCase"), "xyz");
    EXPECT_EQ(processVariable("DUZENVCASE"), processAfterChange("xyz"));
}

TEST(Environment, AnEmptyValueRemovesTheVariable) {
    Variable v("DuzEnvRemoved");
    ASSERT_EQ(put("DuzEnvRemoved=abc"), 0);
    ASSERT_EQ(processVariable("DuzEnvRemoved"), processAfterChange("abc"));
    EXPECT_EQ(put("DUZENVREMOVED="), 0);
    EXPECT_EQ(variable("DuzEnvRemoved"), std::nullopt);
    EXPECT_EQ(processVariable("DuzEnvRemoved"), std::nullopt);
    // Removing a variable that is not there changes nothing and is no failure.
    EXPECT_EQ(put("DuzEnvRemoved="), 0);
    EXPECT_EQ(variable("DuzEnvRemoved"), std::nullopt);
}

TEST(Environment, ATextWithoutANameChangesNothing) {
    for (const char* text : {"=abc", "=", "==", "==abc", "DuzEnvNoEquals"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(os::putenv(text), -1);
    }
    for (const char* name : {"", "=", "==", "DuzEnvNoEquals"}) {
        SCOPED_TRACE(std::string("lookup \"") + name + "\"");
        EXPECT_EQ(variable(name), std::nullopt);
    }
}

TEST(Environment, ANameEndsAtTheFirstEqualsSign) {
    Variable v("DuzEnvEquals");
    ASSERT_EQ(put("DuzEnvEquals=a=b"), 0);
    EXPECT_EQ(variable("DuzEnvEquals"), "a=b");
    EXPECT_EQ(processVariable("DuzEnvEquals"), processAfterChange("a=b"));
#ifdef _WIN32
    // Wine's msvcrt compares a name with the whole name of each entry, up to its first "=";
    // Windows' msvcrt and the Linux stand-in find the first entry that begins with the name
    // and "=", which this one does.
    EXPECT_EQ(variable("DuzEnvEquals=a"), std::nullopt);
#else
    EXPECT_EQ(variable("DuzEnvEquals=a"), "b");
#endif
}

TEST(Environment, NamesAndValuesOf32767BytesAreRefused) {
    Variable v("DuzEnvLong");
    const std::string longest(32766, 'v');
    ASSERT_EQ(put("DuzEnvLong=" + longest), 0);
    EXPECT_EQ(variable("DuzEnvLong"), longest);
    EXPECT_TRUE(processVariable("DuzEnvLong") == processAfterChange(longest));

    EXPECT_EQ(put("DuzEnvLong=" + std::string(32767, 'w')), -1);
    EXPECT_EQ(variable("DuzEnvLong"), longest);

    const std::string longestName(32766, 'N');
    Variable n(longestName);
    EXPECT_EQ(put(longestName + "=1"), 0);
    EXPECT_EQ(variable(longestName), "1");
    const std::string tooLong(32767, 'M');
    EXPECT_EQ(put(tooLong + "=1"), -1);
    EXPECT_EQ(variable(tooLong), std::nullopt);
}

TEST(Environment, TheInheritedEnvironmentIsThere) {
    const std::optional<std::string> path = processVariable("PATH");
    ASSERT_TRUE(path.has_value()) << "the test runs with PATH set";
    EXPECT_EQ(variable("PATH"), path);
    EXPECT_EQ(variable("path"), path);
}

TEST(Environment, ManyThreadsSettingAndReadingAtOnceSeeWholeValues) {
    // The shared variable's value is one letter repeated, its length fixed by the letter, so a
    // reader can tell a whole value from a torn one.
    auto sharedValue = [](int i) {
        const char letter = static_cast<char>('a' + i % 26);
        return std::string(static_cast<size_t>(100 + (letter - 'a') * 37), letter);
    };
    auto whole = [](const std::string& value) {
        return !value.empty() && value.size() == static_cast<size_t>(100 + (value[0] - 'a') * 37) &&
               value.find_first_not_of(value[0]) == std::string::npos;
    };
    constexpr int kThreads = 8;
    constexpr int kRounds = 300;
    Variable shared("DuzEnvShared");
    std::vector<Variable> own;
    own.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) own.emplace_back("DuzEnvThread" + std::to_string(t));
    std::atomic<int> torn{0}, lost{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const std::string mine = "DuzEnvThread" + std::to_string(t);
            for (int i = 0; i < kRounds; ++i) {
                put("DuzEnvShared=" + (i % 10 == 9 ? std::string() : sharedValue(t + i)));
                const std::optional<std::string> seen = variable("duzenvshared");
                if (seen && !whole(*seen)) ++torn;
                const std::string value = std::to_string(t) + ":" + std::to_string(i);
                put(mine + "=" + value);
                if (variable(mine) != value) ++lost;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(lost.load(), 0);
}

#ifndef _WIN32
// The host's other threads read `environ` without any lock of ours (a process start hands it
// to the child, getenv walks it), so a change must leave it exactly as it was: the same array,
// the same entries at the same addresses, the same texts. A change of a variable that the
// process was started with, too, reaches only the copy.
TEST(Environment, ChangesLeaveTheProcessEnvironmentAsItWasWhileOtherThreadsReadIt) {
    ASSERT_NE(environ, nullptr);
    ASSERT_NE(environ[0], nullptr) << "the test runs with an environment";
    char** const array = environ;
    std::vector<std::pair<const char*, std::string>> entries;
    for (char** entry = environ; *entry; ++entry) entries.emplace_back(*entry, *entry);
    // The first entry's variable is in the copy under that spelling, as the process got it.
    const std::string launchName = entries[0].second.substr(0, entries[0].second.find('='));
    const std::string launchValue = entries[0].second.substr(launchName.size() + 1);
    ASSERT_FALSE(launchName.empty());
    ASSERT_EQ(variable(launchName), launchValue);

    std::atomic<bool> done{false};
    std::atomic<int> changedUnderReader{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            while (!done.load()) {
                size_t bytes = 0;
                for (char** entry = environ; *entry; ++entry) bytes += std::strlen(*entry);
                const char* seen = ::getenv(launchName.c_str());
                if (bytes == 0 || !seen || launchValue != seen) ++changedUnderReader;
            }
        });
    }
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                const std::string own = "DuzEnvForeign" + std::to_string(t) + "_" + std::to_string(i % 50);
                put(own + "=" + std::to_string(i));
                if (i % 3 == 0) put(own + "=");
                if (t == 0) put(launchName + "=changed" + std::to_string(i));
            }
        });
    }
    for (std::thread& writer : writers) writer.join();
    done = true;
    for (std::thread& reader : readers) reader.join();
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 50; ++i) put("DuzEnvForeign" + std::to_string(t) + "_" + std::to_string(i) + "=");
    EXPECT_EQ(variable(launchName), "changed1999");
    put(launchName + "=" + launchValue);
    EXPECT_EQ(variable(launchName), launchValue);

    EXPECT_EQ(changedUnderReader.load(), 0);
    EXPECT_EQ(environ, array);
    size_t index = 0;
    for (char** entry = environ; *entry; ++entry, ++index) {
        ASSERT_LT(index, entries.size()) << "an entry was added";
        SCOPED_TRACE(entries[index].second);
        EXPECT_EQ(*entry, entries[index].first);
        EXPECT_EQ(*entry, entries[index].second);
    }
    EXPECT_EQ(index, entries.size());
    EXPECT_EQ(::getenv("DuzEnvForeign0_0"), nullptr);
}
#endif

}  // namespace
