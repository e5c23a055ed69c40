// The pool's one replication message target: one link per watched object however many watchers,
// the messages of watched objects handed to every replicator of the pool, and its life with the pool.
#include "virizorave/io/CKVReplicatorMessageTarget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "virizorave/dispatch/CDispatchTargetLink.h"
#include "virizorave/io/CReplicator.h"
#include "virizorave/objects/PropData.h"
#include "virizorave/tests/notices/NoticeTestSupport.h"
#include "virizorave/tests/objects/ObjectTestSupport.h"

namespace zt::test {
namespace {

class ReplicatorMessageTargetTest : public ObjectFixture {
 protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    m_lvTarget = Pool()->GetReplicatorMessageTarget();
    ASSERT_NE(m_lvTarget, nullptr);
    m_lvThing = Make(Def("Watched", {{"size", "int"}}));
  }
  void TearDown() override {
    m_lvThing = nullptr;
    ObjectFixture::TearDown();
  }

  CKVReplicatorMessageTarget* m_lvTarget = nullptr;
  KeltorPtr<TThing> m_lvThing;
};

TEST_F(ReplicatorMessageTargetTest, OneLinkPerObjectLivesFromTheFirstWatcherToTheLast) {
  EXPECT_FALSE(m_lvThing->HasMsgTargets());
  ASSERT_TRUE(m_lvTarget->IncDispatchLinkCount(m_lvThing.get()));
  ASSERT_TRUE(m_lvTarget->IncDispatchLinkCount(m_lvThing.get()));
  EXPECT_EQ(m_lvTarget->GetDispatchLinkCount(m_lvThing.get()), 2);
  CDispatchTargetLink* pHead = m_lvTarget->GetMsgDispatchListImpl()->GetHeadLink();
  ASSERT_NE(pHead, nullptr);
  EXPECT_EQ(pHead->GetNextInDispatchList(), nullptr) << "one link for two watchers";
  EXPECT_TRUE(m_lvTarget->DecDispatchLinkCount(m_lvThing.get()));
  EXPECT_TRUE(m_lvThing->HasMsgTargets()) << "one watcher is left";
  EXPECT_TRUE(m_lvTarget->DecDispatchLinkCount(m_lvThing.get()));
  EXPECT_FALSE(m_lvThing->HasMsgTargets());
  EXPECT_EQ(m_lvTarget->GetDispatchLinkCount(m_lvThing.get()), 0);

  LogCapture capture;
  EXPECT_FALSE(m_lvTarget->DecDispatchLinkCount(m_lvThing.get()));
  EXPECT_FALSE(m_lvTarget->IncDispatchLinkCount(nullptr));
  const std::vector<std::string> vecTexts = capture.Texts();
  ASSERT_EQ(vecTexts.size(), 2u);
  EXPECT_EQ(vecTexts[0].rfind("Had no entry for object ", 0), 0u) << vecTexts[0];
  EXPECT_EQ(vecTexts[1].rfind("Handed in NULL lvObject to ", 0), 0u) << vecTexts[1];
}

// A module table the pool counts among its replicators but that belongs to none.
class TDetachedReplModules : public CReplicatorModules {
 public:
  bool AddLocalModule(CNameSpace*) override { return true; }
  bool RemoveLocalModule(CNameSpace*) override { return true; }
};

TEST_F(ReplicatorMessageTargetTest, AWatchedObjectsMessageGoesToEveryReplicatorOfThePool) {
  ASSERT_TRUE(m_lvTarget->IncDispatchLinkCount(m_lvThing.get()));
  LogCapture capture;
  ASSERT_TRUE(m_lvThing->GetPropData(0)->SetValue(Int(5).get())) << "no replicator: nothing to tell";
  EXPECT_TRUE(capture.Texts().empty());

  CTestConnection connection;
  ASSERT_TRUE(connection.InitConnectionForServer(Pool()));
  TDetachedReplModules detached;
  ASSERT_TRUE(Pool()->AddReplicator(&detached));
  ASSERT_EQ(Pool()->GetReplicators().size(), 2u);
  capture.Clear();  // the announcements of a connection without peer go nowhere
  ASSERT_TRUE(m_lvThing->GetPropData(0)->SetValue(Int(6).get()));
  // The real replicator takes the message; the one without replicator is reported and skipped.
  const std::vector<std::string> vecTexts = capture.Texts();
  ASSERT_EQ(vecTexts.size(), 1u) << ::testing::PrintToString(vecTexts);
  EXPECT_EQ(vecTexts[0].rfind("pReplicator is NULL in ", 0), 0u) << vecTexts[0];

  ASSERT_TRUE(Pool()->RemoveReplicator(&detached));
  connection.CleanupConnection();
  EXPECT_TRUE(m_lvTarget->DecDispatchLinkCount(m_lvThing.get()));
}

TEST(ReplicatorMessageTargetLifeTest, ThePoolMakesItsTargetAtStartAndLetsItGoAtCleanUp) {
  PoolFixture pool;
  ASSERT_TRUE(pool.Start());
  CKVReplicatorMessageTarget* lvTarget = pool.Get()->GetReplicatorMessageTarget();
  ASSERT_NE(lvTarget, nullptr);
  EXPECT_STREQ(lvTarget->GetType()->GetName()->GetChars(), "ReplicatorMessageTarget");
  EXPECT_EQ(pool.Get()->GetType(pool.Get()->GetPropName("ReplicatorMessageTarget").get()), lvTarget->GetType());
  ASSERT_TRUE(pool.Get()->CleanupPool());
  EXPECT_EQ(pool.Get()->GetReplicatorMessageTarget(), nullptr);
  LogCapture capture;
  EXPECT_EQ(CKVReplicatorMessageTarget::Create(nullptr), nullptr);
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Handed in NULL pPool"});
}

}  // namespace
}  // namespace zt::test
