// The unprocessed forms of an object definition and its property declarations, as the document
// parser reads them from an "objectDef" element and its "propertyDef", "propertyAlias" and
// "replicationRule" children. An absent attribute is an empty optional, never an empty text, so
// that messages can print it as null text.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct CBlueprintPropertyDef {
  std::string strSource;  // the document: context of content errors
  std::string strName;
  std::optional<std::string> optType;
  std::optional<std::string> optRestriction;
  bool bVariable = false;
  bool bStoresChildren = false;
  std::optional<std::string> optKey;
  std::optional<std::string> optDesc;
};

struct CBlueprintPropertyAlias {
  std::optional<std::string> optAlias;
  std::optional<std::string> optProperty;
};

struct CBlueprintObjectDef {
  std::string strSource;
  std::string strTypeName;
  std::optional<std::string> optSuperTypeName;
  std::optional<std::string> optClassName;
  bool bTemplateBase = false;
  std::optional<std::string> optDesc;
  std::optional<std::string> optReplicationRule;
  int32_t nReplicationRuleLine = 0;
  int32_t nReplicationRuleColumn = 0;
  std::vector<std::shared_ptr<CBlueprintPropertyDef>> vecPropertyDefs;
  std::vector<std::shared_ptr<CBlueprintPropertyAlias>> vecPropertyAliases;
};
