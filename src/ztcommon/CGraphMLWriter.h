// Writers of a drawn graph: nodes with a label, a box and colours, and directed edges with a
// label, a width and a colour. CZTGraphWriterGraphML writes GraphML with the yFiles graphics keys,
// so that a graph editor of that family shows the boxes, colours and labels.
//
//   CZTGraphWriterGraphML writer("tree.graphml");
//   writer.StartGraph();
//   writer.WriteNode(1, "root", CRectangle(0, 0, 80, 30), CColor(1, 1, 1, 1), 1, CColor(0, 0, 0, 1));
//   writer.WriteEdge(1, 2, "", CZTVec2D::ZERO, 1, CColor(0, 0, 0, 1));
//   writer.EndGraph();
//
// Nothing checks the order of the calls, and a file that cannot be opened is silently left
// missing or empty.
#pragma once

#include <iosfwd>
#include <memory>

#include "ztcommon/CZTString.h"
#include "ztcommon/ZTMath.h"
#include "ztcommon/ZTTextForms.h"

class CZTGraphWriter {
 public:
  CZTGraphWriter() = default;
  virtual ~CZTGraphWriter() = default;
  CZTGraphWriter(const CZTGraphWriter&) = delete;
  CZTGraphWriter& operator=(const CZTGraphWriter&) = delete;

  virtual void StartGraph() = 0;
  virtual void EndGraph() = 0;
  virtual void WriteNode(int nId, const CZTString& strLabel, const CRectangle& rectGeometry, const CColor& colFill,
                         float fBorderWidth, const CColor& colBorder) = 0;
  // A label position of CZTVec2D::ZERO leaves the label's placement to the editor.
  virtual void WriteEdge(int nFromId, int nToId, const CZTString& strLabel, const CZTVec2D& vLabelPos,
                         float fLineWidth, const CColor& colLine) = 0;
};

class CZTGraphWriterGraphML : public CZTGraphWriter {
 public:
  // Creates or truncates the file.
  explicit CZTGraphWriterGraphML(const CZTString& strFilename);
  ~CZTGraphWriterGraphML() override;

  void StartGraph() override;
  void EndGraph() override;
  void WriteNode(int nId, const CZTString& strLabel, const CRectangle& rectGeometry, const CColor& colFill,
                 float fBorderWidth, const CColor& colBorder) override;
  void WriteEdge(int nFromId, int nToId, const CZTString& strLabel, const CZTVec2D& vLabelPos, float fLineWidth,
                 const CColor& colLine) override;

 private:
  std::unique_ptr<std::ofstream> m_pStream;
};
