// The framework's suites that share one engine and data folder.
#pragma once

#include <functional>

#include <gtest/gtest.h>

#include "tests/support/HeadlessEngine.h"
#include "tests/support/ThrownMessage.h"

// Base of the suites that share one engine and data folder: the suite's own
// SetUpTestSuite calls Start with the files it needs.
template <typename Engine> class EngineSuite : public ::testing::Test
{
protected:
    static void Start(const std::function<void(Engine&)>& writeFiles)
    {
        s_engine = new Engine();
        writeFiles(*s_engine);
        s_engine->StartFileServer();
    }
    static void TearDownTestSuite()
    {
        delete s_engine;
        s_engine = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_engine->IsStarted()); }

    static inline Engine* s_engine = nullptr;
};

using HeadlessSuite = EngineSuite<HeadlessEngine>;
