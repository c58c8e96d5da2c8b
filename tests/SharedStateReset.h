#pragma once

#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <memory>

class LauncherApp;

// Gives every test an application context of its own, wired as start-up wires it, with a
// fake window system (a test's fixture may make its own beside it), and takes it away after
// the test, with everything it holds; the process environment is put back as the run began.
class SharedStateReset : public ::testing::EmptyTestEventListener {
public:
    SharedStateReset();
    ~SharedStateReset() override;
    void OnTestStart(const ::testing::TestInfo&) override;
    void OnTestEnd(const ::testing::TestInfo&) override;

private:
    void restoreEnvironment();

    QProcessEnvironment m_environment;
    std::unique_ptr<LauncherApp> m_context;
};
