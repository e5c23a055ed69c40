// Test support for property slots and objects on replication streams: two connection ends over
// the test's pool, each with its replicator, whose module announcements have been read by the
// other, and byte helpers for the records.
#pragma once

#include <cstdint>
#include <vector>

#include "virizorave/io/CKeltorStream.h"
#include "virizorave/io/CReplicator.h"
#include "virizorave/tests/notices/NoticeTestSupport.h"
#include "virizorave/tests/objects/ObjectTestSupport.h"

namespace zt::test {

class ReplicationStreamFixture : public ObjectFixture {
 protected:
  using Bytes = std::vector<uint8_t>;

  void SetUp() override {
    ObjectFixture::SetUp();
    ModuleID();  // the fixture's module is loaded before the ends announce theirs
    m_writer.m_pPeer = &m_reader;
    m_reader.m_pPeer = &m_writer;
    ASSERT_TRUE(m_writer.InitConnectionForServer(Pool()));
    ASSERT_TRUE(m_reader.InitConnectionForClient(Pool()));
    int nRead = -1;
    ASSERT_TRUE(m_reader.ReadAllNotices(nRead));
    ASSERT_TRUE(m_writer.ReadAllNotices(nRead));
  }
  void TearDown() override {
    m_reader.CleanupConnection();
    m_writer.CleanupConnection();
    ObjectFixture::TearDown();
  }

  static Bytes LE32(int32_t n) {
    const auto u = static_cast<uint32_t>(n);
    return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
            static_cast<uint8_t>(u >> 24)};
  }
  static Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes vec;
    for (const Bytes& part : parts) vec.insert(vec.end(), part.begin(), part.end());
    return vec;
  }
  // A value as the value stream writes it: its type reference, then its body.
  Bytes ValueBytes(KeltorPtr<CKeltorValue> lvValue) {
    CKeltorStream_Write stream(Pool());
    EXPECT_TRUE(stream.ApplyStream(lvValue));
    return stream.GetBytes();
  }

  CTestConnection m_writer;
  CTestConnection m_reader;
};

}  // namespace zt::test
