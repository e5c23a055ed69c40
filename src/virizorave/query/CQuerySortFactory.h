// The parser's way to the sort node: the node's own code installs its factory, so the parser
// builds sortAscending/sortDescending without depending on the node's header.
//
//   SetQuerySortExprFactory(&MakeSortNode);   // once, where the sort node is registered
//
// Seam: until a sort node installs itself, sort texts fail as a node that could not be created.
#pragma once

#include "virizorave/query/CKVQueryExpr.h"

// kvKeyVarName and kvKeyExpr are both null when the values sort by themselves.
using PFCreateQuerySortExpr = KeltorPtr<CKVQueryExpr> (*)(const CParseContext& rParseContext, CKVQueryExpr* kvInput,
                                                          bool bAscending, CKVString* kvKeyVarName,
                                                          CKVQueryExpr* kvKeyExpr);

// Null restores the default, which makes no node.
void SetQuerySortExprFactory(PFCreateQuerySortExpr pfFactory);
KeltorPtr<CKVQueryExpr> CreateQuerySortExpr(const CParseContext& rParseContext, CKVQueryExpr* kvInput, bool bAscending,
                                            CKVString* kvKeyVarName, CKVQueryExpr* kvKeyExpr);
