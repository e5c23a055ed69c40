#include "virizorave/commands/CoreCommands.h"

#include "virizorave/commands/CCmdDumpDatabase.h"
#include "virizorave/commands/CCmdDumpObjects.h"
#include "virizorave/commands/CCmdDumpOrphans.h"
#include "virizorave/commands/CCmdDumpNameSpaces.h"
#include "virizorave/commands/CCmdLoadModule.h"
#include "virizorave/commands/CCmdUnloadModule.h"
#include "virizorave/commands/CCmdDumpEnums.h"
#include "virizorave/commands/CCmdDumpStats.h"
#include "virizorave/commands/CCmdDumpHeap.h"
#include "virizorave/commands/CCmdDumpObjDefs.h"
#include "virizorave/commands/CCmdDumpObject.h"
#include "virizorave/commands/CCmdDumpProperty.h"
#include "virizorave/commands/CCmdDumpQueryInternals.h"
#include "virizorave/commands/CCmdDumpChildStats.h"
#include "virizorave/commands/CCmdDumpQueryGraph.h"
#include "virizorave/commands/CCmdDumpRefs.h"
#include "virizorave/commands/CCmdEvalQueryExpr.h"
#include "virizorave/commands/CCmdAddProperty.h"
#include "virizorave/commands/CCmdSetProperty.h"
#include "virizorave/commands/CCmdRemoveProperty.h"
#include "virizorave/commands/CCmdDumpLogSources.h"
#include "virizorave/commands/CCmdSetLogLevel.h"
#include "virizorave/commands/CCmdPause.h"
#include "virizorave/commands/CCmdUnpause.h"
#include "virizorave/objects/CModuleClassItems.h"

namespace zt::commands {

namespace {
// Commands without a class registration of their own: they must not register the base class
// again through the statics they inherit from it.
struct CNoRegistration {};
}  // namespace

void AddCoreCommands(CModuleClassItems& rItems) {
  rItems.AddCommand<CNoRegistration>(CCmdDumpDatabase::kTypeName, CCmdDumpDatabase::kCommand, CCmdDumpDatabase::kHelp, &CCmdDumpDatabase::Create);
  rItems.AddCommand<CCmdDumpObjects>(CCmdDumpObjects::kTypeName, CCmdDumpObjects::kCommand, CCmdDumpObjects::kHelp, &CCmdDumpObjects::Create);
  rItems.AddCommand<CCmdDumpOrphans>(CCmdDumpOrphans::kTypeName, CCmdDumpOrphans::kCommand, CCmdDumpOrphans::kHelp, &CCmdDumpOrphans::Create);
  rItems.AddCommand<CCmdDumpNameSpaces>(CCmdDumpNameSpaces::kTypeName, CCmdDumpNameSpaces::kCommand, CCmdDumpNameSpaces::kHelp, &CCmdDumpNameSpaces::Create);
  rItems.AddCommand<CCmdLoadModule>(CCmdLoadModule::kTypeName, CCmdLoadModule::kCommand, CCmdLoadModule::kHelp, &CCmdLoadModule::Create);
  rItems.AddCommand<CCmdUnloadModule>(CCmdUnloadModule::kTypeName, CCmdUnloadModule::kCommand, CCmdUnloadModule::kHelp, &CCmdUnloadModule::Create);
  rItems.AddCommand<CNoRegistration>(CCmdDumpEnums::kTypeName, CCmdDumpEnums::kCommand, CCmdDumpEnums::kHelp, &CCmdDumpEnums::Create);
  rItems.AddCommand<CCmdDumpStats>(CCmdDumpStats::kTypeName, CCmdDumpStats::kCommand, CCmdDumpStats::kHelp, &CCmdDumpStats::Create);
  rItems.AddCommand<CCmdDumpHeap>(CCmdDumpHeap::kTypeName, CCmdDumpHeap::kCommand, CCmdDumpHeap::kHelp, &CCmdDumpHeap::Create);
  rItems.AddCommand<CNoRegistration>(CCmdDumpObjDefs::kTypeName, CCmdDumpObjDefs::kCommand, CCmdDumpObjDefs::kHelp, &CCmdDumpObjDefs::Create);
  rItems.AddCommand<CCmdDumpObject>(CCmdDumpObject::kTypeName, CCmdDumpObject::kCommand, CCmdDumpObject::kHelp, &CCmdDumpObject::Create);
  rItems.AddCommand<CCmdDumpProperty>(CCmdDumpProperty::kTypeName, CCmdDumpProperty::kCommand, CCmdDumpProperty::kHelp, &CCmdDumpProperty::Create);
  rItems.AddCommand<CCmdDumpQueryInternals>(CCmdDumpQueryInternals::kTypeName, CCmdDumpQueryInternals::kCommand, CCmdDumpQueryInternals::kHelp, &CCmdDumpQueryInternals::Create);
  rItems.AddCommand<CCmdDumpChildStats>(CCmdDumpChildStats::kTypeName, CCmdDumpChildStats::kCommand, CCmdDumpChildStats::kHelp, &CCmdDumpChildStats::Create);
  rItems.AddCommand<CCmdDumpQueryGraph>(CCmdDumpQueryGraph::kTypeName, CCmdDumpQueryGraph::kCommand, CCmdDumpQueryGraph::kHelp, &CCmdDumpQueryGraph::Create);
  rItems.AddCommand<CCmdDumpRefs>(CCmdDumpRefs::kTypeName, CCmdDumpRefs::kCommand, CCmdDumpRefs::kHelp, &CCmdDumpRefs::Create);
  rItems.AddCommand<CCmdEvalQueryExpr>(CCmdEvalQueryExpr::kTypeName, CCmdEvalQueryExpr::kCommand, CCmdEvalQueryExpr::kHelp, &CCmdEvalQueryExpr::Create);
  rItems.AddCommand<CCmdAddProperty>(CCmdAddProperty::kTypeName, CCmdAddProperty::kCommand, CCmdAddProperty::kHelp, &CCmdAddProperty::Create);
  rItems.AddCommand<CCmdSetProperty>(CCmdSetProperty::kTypeName, CCmdSetProperty::kCommand, CCmdSetProperty::kHelp, &CCmdSetProperty::Create);
  rItems.AddCommand<CCmdRemoveProperty>(CCmdRemoveProperty::kTypeName, CCmdRemoveProperty::kCommand, CCmdRemoveProperty::kHelp, &CCmdRemoveProperty::Create);
  rItems.AddCommand<CCmdDumpLogSources>(CCmdDumpLogSources::kTypeName, CCmdDumpLogSources::kCommand, CCmdDumpLogSources::kHelp, &CCmdDumpLogSources::Create);
  rItems.AddCommand<CCmdSetLogLevel>(CCmdSetLogLevel::kTypeName, CCmdSetLogLevel::kCommand, CCmdSetLogLevel::kHelp, &CCmdSetLogLevel::Create);
  rItems.AddCommand<CNoRegistration>(CCmdPause::kTypeName, CCmdPause::kCommand, CCmdPause::kHelp, &CCmdPause::Create);
  rItems.AddCommand<CNoRegistration>(CCmdUnpause::kTypeName, CCmdUnpause::kCommand, CCmdUnpause::kHelp, &CCmdUnpause::Create);
}

}  // namespace zt::commands
