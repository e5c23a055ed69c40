// Query-tree walkers that show a running query: CQueryTreeLog writes one log line per node and node
// datum, indented by depth; CQueryTreeGraphML writes the tree as a GraphML drawing.
//
//   CQueryTreeLog walker(ZT_LOG_INFO);
//   lvQueryTarget->WalkQueryTree(walker);
//
//   |   +---left: QueryExpr_Variable--> [int 3]
//   |   |   +--------> x
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "virizorave/query/CKVQueryExpr.h"

class CZTGraphWriter;

class CQueryTreeLog final : public CQueryTreeWalker {
 public:
  explicit CQueryTreeLog(int32_t nLevel) : m_nLevel(nLevel) {}

  void AddNode(const char* szEdgeLabel, const char* szKindName, const char* szShownValue, uint32_t nFlags) override;
  void AddNodeData(const char* szText) override;
  void FinishNodeData() override {}
  void BeginChildren() override { m_strPrefix += "|   "; }
  void EndChildren() override;

 private:
  int32_t m_nLevel;
  std::string m_strPrefix;
};

class CQueryTreeGraphML final : public CQueryTreeWalker {
 public:
  // Creates or truncates the file; the drawing is complete once the walker is destroyed.
  explicit CQueryTreeGraphML(const char* szFilename);
  ~CQueryTreeGraphML() override;
  CQueryTreeGraphML(const CQueryTreeGraphML&) = delete;
  CQueryTreeGraphML& operator=(const CQueryTreeGraphML&) = delete;

  void AddNode(const char* szEdgeLabel, const char* szKindName, const char* szShownValue, uint32_t nFlags) override;
  void AddNodeData(const char* szText) override;
  void FinishNodeData() override { WritePendingNode(); }
  void BeginChildren() override;
  void EndChildren() override;

 private:
  // A node's box is written once all its data lines are known.
  struct CPendingNode {
    int nId = 0;
    std::string strLabel;
    uint32_t nFlags = 0;
  };
  void WritePendingNode();

  std::unique_ptr<CZTGraphWriter> m_upWriter;
  std::unique_ptr<CPendingNode> m_upPending;
  std::vector<int> m_vecParentIds;  // the node whose children are being walked, innermost last
  int m_nLastId = 0;
};
