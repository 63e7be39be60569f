// Bands of work on worker threads: every band runs once whether the workers start or not, a worker that
// cannot be had leaves its share to the caller, and nothing waits for a thread that never ran.
#include "core/failure_injection.h"
#include "core/parallel_bands.h"

#include <QTest>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

class TestParallelBands : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() { stopFailing(); }

    void everyBandRunsOnce_data() {
        QTest::addColumn<int>("workersHad"); // before the rest cannot be had; -1 for no failure
        QTest::newRow("all workers") << -1;
        QTest::newRow("none") << 0;
        QTest::newRow("the first only") << 1;
        QTest::newRow("all but the last") << usableCores() - 2;
    }

    void everyBandRunsOnce() {
        QFETCH(int, workersHad);
        constexpr int count = 64;
        for (int round = 0; round < 3; ++round) {
            if (workersHad >= 0) failNext(Resource::workerThread, -1, workersHad);
            std::vector<int> runs(count, 0);
            std::set<std::thread::id> threads;
            std::mutex mutex;
            const bool done = runBands(count, [&](int band) {
                const std::lock_guard lock(mutex);
                ++runs[std::size_t(band)];
                threads.insert(std::this_thread::get_id());
            });
            QVERIFY(done);
            QCOMPARE(runs, std::vector<int>(count, 1));
            // With no worker the caller ran them all; with some, no more threads took part than were had.
            if (workersHad == 0) QCOMPARE(threads, std::set<std::thread::id>{std::this_thread::get_id()});
            if (workersHad > 0) QVERIFY(int(threads.size()) <= workersHad + 1);
        }
    }

    // A band that throws fails the call, not the process; the next call runs normally.
    void aThrowingBandFailsTheCallOnly() {
        QVERIFY(!runBands(8, [](int band) {
            if (band == 5) throw std::bad_alloc();
        }));
        int ran = 0;
        std::mutex mutex;
        QVERIFY(runBands(8, [&](int) {
            const std::lock_guard lock(mutex);
            ++ran;
        }));
        QCOMPARE(ran, 8);
    }

    // A band may itself split its work: the inner call never waits on the outer call's workers.
    void bandsInsideBandsEnd() {
        std::atomic<int> inner{0};
        QVERIFY(runBands(6, [&](int) { QVERIFY(runBands(6, [&](int) { ++inner; })); }));
        QCOMPARE(inner.load(), 36);
    }
};

QTEST_GUILESS_MAIN(TestParallelBands)
#include "test_parallel_bands.moc"
