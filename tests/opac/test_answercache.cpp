#include "answercache.h"

#include <QTest>
#include <atomic>
#include <thread>

using namespace belvira;

class TestAnswerCache : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keptUntilCleared()
    {
        AnswerCache cache(1024);
        AnswerCache::Lookup first = cache.find(QStringLiteral("1 cali"));
        QVERIFY(!first.answer);
        cache.keep(QStringLiteral("1 cali"), "[cali]", first.generation);
        QCOMPARE(cache.find(QStringLiteral("1 cali")).answer.value_or(QByteArray()), QByteArray("[cali]"));
        // Another page or another text is another answer.
        QVERIFY(!cache.find(QStringLiteral("2 cali")).answer);
        cache.clear();
        QVERIFY(!cache.find(QStringLiteral("1 cali")).answer);
        QCOMPARE(cache.keptBytes(), std::size_t(0));
    }

    void answerBegunBeforeAChangeIsNotKept()
    {
        AnswerCache cache(1024);
        const AnswerCache::Lookup miss = cache.find(QStringLiteral("1 kar"));
        cache.clear(); // the store changed while the answer was worked out
        cache.keep(QStringLiteral("1 kar"), "[old]", miss.generation);
        const AnswerCache::Lookup again = cache.find(QStringLiteral("1 kar"));
        QVERIFY(!again.answer);
        cache.keep(QStringLiteral("1 kar"), "[new]", again.generation);
        QCOMPARE(cache.find(QStringLiteral("1 kar")).answer.value_or(QByteArray()), QByteArray("[new]"));
    }

    void afterAChangeOneWorksItOutAgainWhileOthersGetTheKeptOne()
    {
        AnswerCache cache(1024);
        cache.keep(QStringLiteral("1 cal"), "[rafta]", cache.find(QStringLiteral("1 cal")).generation);
        cache.storeChanged();
        const AnswerCache::Lookup refresher = cache.find(QStringLiteral("1 cal"));
        QVERIFY(!refresher.answer); // works out the new answer
        // Meanwhile the others are answered at once with the answer kept.
        QCOMPARE(cache.find(QStringLiteral("1 cal")).answer.value_or(QByteArray()), QByteArray("[rafta]"));
        cache.keep(QStringLiteral("1 cal"), "[ödünçte]", refresher.generation);
        QCOMPARE(cache.find(QStringLiteral("1 cal")).answer.value_or(QByteArray()), QByteArray("[ödünçte]"));
        QCOMPARE(cache.keptBytes(), std::size_t(QByteArray("[ödünçte]").size()));

        // A refresher that fails hands the work to the next caller.
        cache.storeChanged();
        const AnswerCache::Lookup failing = cache.find(QStringLiteral("1 cal"));
        QVERIFY(!failing.answer);
        cache.giveUp(QStringLiteral("1 cal"), failing.generation);
        QVERIFY(!cache.find(QStringLiteral("1 cal")).answer);

        // An answer worked out on a store that changed again meanwhile is given, but is
        // worked out once more by the next caller.
        cache.storeChanged();
        const AnswerCache::Lookup slow = cache.find(QStringLiteral("1 cal"));
        cache.storeChanged();
        cache.keep(QStringLiteral("1 cal"), "[eski]", slow.generation);
        QVERIFY(!cache.find(QStringLiteral("1 cal")).answer);
    }

    void othersWaitForTheOneWorkingItOut()
    {
        AnswerCache cache(1024);
        const AnswerCache::Lookup miss = cache.find(QStringLiteral("1 a"));
        QVERIFY(!miss.answer);
        std::atomic<int> workedOut { 0 };
        QByteArray seen[4];
        std::vector<std::thread> students;
        for (int i = 0; i < 4; ++i) {
            students.emplace_back([&, i] {
                AnswerCache::Lookup l = cache.find(QStringLiteral("1 a"));
                if (!l.answer)
                    ++workedOut;
                seen[i] = l.answer.value_or(QByteArray());
            });
        }
        QTest::qWait(50); // the others are waiting now (or will find the answer)
        cache.keep(QStringLiteral("1 a"), "[a]", miss.generation);
        for (std::thread &t : students)
            t.join();
        QCOMPARE(workedOut.load(), 0);
        for (const QByteArray &answer : seen)
            QCOMPARE(answer, QByteArray("[a]"));
    }

    void aFailedAnswerIsWorkedOutByTheNext()
    {
        AnswerCache cache(1024);
        const AnswerCache::Lookup miss = cache.find(QStringLiteral("1 s"));
        AnswerCache::Lookup next;
        std::thread other([&] { next = cache.find(QStringLiteral("1 s")); });
        QTest::qWait(50);
        cache.giveUp(QStringLiteral("1 s"), miss.generation);
        other.join();
        QVERIFY(!next.answer); // it works the answer out itself
        cache.keep(QStringLiteral("1 s"), "[s]", next.generation);
        QCOMPARE(cache.find(QStringLiteral("1 s")).answer.value_or(QByteArray()), QByteArray("[s]"));
    }

    void boundedBySize()
    {
        AnswerCache cache(100);
        for (int i = 0; i < 20; ++i) {
            const QString key = QString::number(i);
            cache.keep(key, QByteArray(30, 'x'), cache.find(key).generation);
            QVERIFY(cache.keptBytes() <= 100);
        }
        // The answers kept first made room; the last ones are still there. One larger than
        // the whole cache is not kept.
        QVERIFY(cache.find(QStringLiteral("19")).answer);
        QVERIFY(cache.find(QStringLiteral("18")).answer);
        const AnswerCache::Lookup first = cache.find(QStringLiteral("0"));
        QVERIFY(!first.answer);
        cache.giveUp(QStringLiteral("0"), first.generation);
        const AnswerCache::Lookup big = cache.find(QStringLiteral("big"));
        cache.keep(QStringLiteral("big"), QByteArray(101, 'x'), big.generation);
        QVERIFY(!cache.find(QStringLiteral("big")).answer);
    }
};

QTEST_GUILESS_MAIN(TestAnswerCache)
#include "test_answercache.moc"
