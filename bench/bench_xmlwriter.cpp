// Writing a 10 MB indented document: our line writer against libxml2's text writer, both into
// memory, both escaping the same attribute values and texts.
#include <benchmark/benchmark.h>
#include <libxml/xmlwriter.h>

#include <string>
#include <vector>

#include "ztcommon/CXMLWriter.h"
#include "ztcommon/DataPipeline.h"

namespace {

class StringConsumer : public CDataConsumerWithSimpleBuffer {
 public:
  uint64_t GetBytesConsumed() override { return m_str.size(); }
  bool ConsumeData(const void* pvData, uint32_t byteCount) override {
    m_str.append(static_cast<const char*>(pvData), byteCount);
    return true;
  }
  std::string m_str;
};

struct ObjectData {
  std::string strId;
  std::string strName;
  std::string strPosition;
  std::string strDescription;
};

// About 10 MB of output: each object is an element with attributes, three child elements with
// escaped text and a comment.
const std::vector<ObjectData>& Objects() {
  static const std::vector<ObjectData> s_vecObjects = [] {
    std::vector<ObjectData> vec;
    for (int i = 0; i < 31'000; ++i) {
      // Built by appending: g++ 12 misreads chains of string + string as overlapping copies.
      ObjectData obj;
      obj.strId = std::to_string(i);
      obj.strName.append("object_").append(obj.strId).append(" \"main\"");
      obj.strPosition.append("[").append(std::to_string(i % 640)).append(".5, ");
      obj.strPosition.append(std::to_string(i % 480)).append(", -3]");
      obj.strDescription.append("Crate number ").append(obj.strId).append(" holds <");
      obj.strDescription.append(std::to_string(i % 17));
      obj.strDescription.append("> items & a note that runs on for a while to give the line some length.");
      vec.push_back(std::move(obj));
    }
    return vec;
  }();
  return s_vecObjects;
}

void WriteOurs(CXMLWriter& writer, CDataConsumer& output) {
  writer.StartDocument(&output);
  writer.StartElement("objects", {{"version", "3.0"}, {"module", "bench"}});
  for (const ObjectData& obj : Objects()) {
    writer.StartElement("object", {{"id", obj.strId}, {"name", obj.strName}, {"class", "Crate"}});
    writer.WriteElement("position", {{"type", "vector"}}, obj.strPosition);
    writer.WriteElement("description", {}, obj.strDescription);
    writer.WriteElement("visible", {{"value", "true"}});
    writer.WriteComment("end of " + obj.strId);
    writer.EndElement();
  }
  writer.EndElement();
  writer.EndDocument();
}

void WriteLibXml2(xmlTextWriterPtr pWriter) {
  xmlTextWriterStartDocument(pWriter, nullptr, "UTF-8", nullptr);
  xmlTextWriterStartElement(pWriter, BAD_CAST "objects");
  xmlTextWriterWriteAttribute(pWriter, BAD_CAST "version", BAD_CAST "3.0");
  xmlTextWriterWriteAttribute(pWriter, BAD_CAST "module", BAD_CAST "bench");
  for (const ObjectData& obj : Objects()) {
    xmlTextWriterStartElement(pWriter, BAD_CAST "object");
    xmlTextWriterWriteAttribute(pWriter, BAD_CAST "id", BAD_CAST obj.strId.c_str());
    xmlTextWriterWriteAttribute(pWriter, BAD_CAST "name", BAD_CAST obj.strName.c_str());
    xmlTextWriterWriteAttribute(pWriter, BAD_CAST "class", BAD_CAST "Crate");
    xmlTextWriterStartElement(pWriter, BAD_CAST "position");
    xmlTextWriterWriteAttribute(pWriter, BAD_CAST "type", BAD_CAST "vector");
    xmlTextWriterWriteString(pWriter, BAD_CAST obj.strPosition.c_str());
    xmlTextWriterEndElement(pWriter);
    xmlTextWriterWriteElement(pWriter, BAD_CAST "description", BAD_CAST obj.strDescription.c_str());
    xmlTextWriterStartElement(pWriter, BAD_CAST "visible");
    xmlTextWriterWriteAttribute(pWriter, BAD_CAST "value", BAD_CAST "true");
    xmlTextWriterEndElement(pWriter);
    const std::string strComment = " end of " + obj.strId + " ";
    xmlTextWriterWriteComment(pWriter, BAD_CAST strComment.c_str());
    xmlTextWriterEndElement(pWriter);
  }
  xmlTextWriterEndElement(pWriter);
  xmlTextWriterEndDocument(pWriter);
}

}  // namespace

static void BM_XMLWriter(benchmark::State& state) {
  Objects();
  StringConsumer output;
  CXMLWriter writer("\t");
  for (auto _ : state) {
    output.m_str.clear();
    WriteOurs(writer, output);
    benchmark::DoNotOptimize(output.m_str.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * output.m_str.size()));
  state.counters["doc_bytes"] = static_cast<double>(output.m_str.size());
}
BENCHMARK(BM_XMLWriter)->Unit(benchmark::kMillisecond);

static void BM_LibXml2TextWriter(benchmark::State& state) {
  Objects();
  std::size_t nSize = 0;
  for (auto _ : state) {
    xmlBufferPtr pBuffer = xmlBufferCreate();
    xmlTextWriterPtr pWriter = xmlNewTextWriterMemory(pBuffer, 0);
    xmlTextWriterSetIndent(pWriter, 1);
    xmlTextWriterSetIndentString(pWriter, BAD_CAST "\t");
    WriteLibXml2(pWriter);
    xmlFreeTextWriter(pWriter);
    nSize = static_cast<std::size_t>(xmlBufferLength(pBuffer));
    benchmark::DoNotOptimize(xmlBufferContent(pBuffer));
    xmlBufferFree(pBuffer);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * nSize));
  state.counters["doc_bytes"] = static_cast<double>(nSize);
}
BENCHMARK(BM_LibXml2TextWriter)->Unit(benchmark::kMillisecond);
