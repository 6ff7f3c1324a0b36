#pragma once
// A progress window that stops the run once it has reached `stopAt`.
#include "output/data/OutputRun.h"

namespace k7::test {

class Stopper : public output::RunProgress {
public:
    void show(const QString&, int, const QString&) override {}
    void setTitle(const QString&) override {}
    void setValue(int v) override { stop = stopAt > 0 && v >= stopAt; }
    bool cancelled() const override { return stop; }
    int stopAt = 0;
    bool stop = false;
};

} // namespace k7::test
