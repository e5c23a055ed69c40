// The value interface kinds, one row each: KELTOR_VALUE_INTERFACE_KIND(class, registered name).
// A file that does something for every kind defines the row macro, includes this list and
// undefines it again:
//
//   #define KELTOR_VALUE_INTERFACE_KIND(Kind, szName) RegisterOne(&Kind::GetStaticRegData());
//   #include "virizorave/core/KeltorValueInterfaceKinds.h"
//   #undef KELTOR_VALUE_INTERFACE_KIND
//
// The rows are in registration order, and the order gives the IDs: 0 "Script" to 28 "Default".
// Nothing reads the numbers themselves, but type objects index their interface tables by them, so
// they are fixed before the first type is built, and the kinds of other subsystems (notices, game,
// user interface) take the IDs after these in the same ID space. Keep the rows in this order and
// put a new value kind last. Each row's class is declared in core/<class>.h.
//
// No include guard: the list is meant to be included more than once.

// What script types are, first: a script type is recognised by this kind.
KELTOR_VALUE_INTERFACE_KIND(CKeltorScriptInterface, "Script")
// Operators and random draws of scalar values.
KELTOR_VALUE_INTERFACE_KIND(CKeltorComparableInterface, "Comparable")
KELTOR_VALUE_INTERFACE_KIND(CKeltorArithmeticInterface, "Arithmetic")
KELTOR_VALUE_INTERFACE_KIND(CKeltorRandomInterface, "Random")
// Text and restriction of single values.
KELTOR_VALUE_INTERFACE_KIND(CKeltorValueStringInterface, "ValueString")
KELTOR_VALUE_INTERFACE_KIND(CKeltorRestrictableInterface, "Restrictable")
// Iteration, then the containers from the most general to the most particular.
KELTOR_VALUE_INTERFACE_KIND(CKeltorIteratorInterface, "Iterator")
KELTOR_VALUE_INTERFACE_KIND(CKeltorIterableInterface, "Iterable")
KELTOR_VALUE_INTERFACE_KIND(CKeltorContainerInterface, "Container")
KELTOR_VALUE_INTERFACE_KIND(CKeltorListInterface, "List")
KELTOR_VALUE_INTERFACE_KIND(CKeltorLinkedListInterface, "LinkedList")
KELTOR_VALUE_INTERFACE_KIND(CKeltorIndexedContainerInterface, "IndexedContainer")
KELTOR_VALUE_INTERFACE_KIND(CKeltorIndexedSetInterface, "IndexedSet")
KELTOR_VALUE_INTERFACE_KIND(CKeltorIndexedListInterface, "IndexedList")
KELTOR_VALUE_INTERFACE_KIND(CKeltorMapInterface, "Map")
// Properties, and the messages that report their changes.
KELTOR_VALUE_INTERFACE_KIND(CKeltorPropListInterface, "PropList")
KELTOR_VALUE_INTERFACE_KIND(CKeltorMessageTargetInterface, "MessageTarget")
// Callables and queries.
KELTOR_VALUE_INTERFACE_KIND(CKeltorMethodInterface, "Method")
KELTOR_VALUE_INTERFACE_KIND(CKeltorQueryInterface, "Query")
KELTOR_VALUE_INTERFACE_KIND(CKeltorQueryArgsInterface, "QueryArgs")
KELTOR_VALUE_INTERFACE_KIND(CKeltorQueryTargetInterface, "QueryTarget")
KELTOR_VALUE_INTERFACE_KIND(CKeltorKOTIndexInterface, "KOTIndex")
// Streams.
KELTOR_VALUE_INTERFACE_KIND(CKeltorStreamingInterface, "Streaming")
KELTOR_VALUE_INTERFACE_KIND(CKeltorAsymmetricStreamingInterface, "AsymmetricStreaming")
// Conversion, hashing, the other texts and defaults: each has a fall-back when a type lacks it.
KELTOR_VALUE_INTERFACE_KIND(CKeltorConversionInterface, "Conversion")
KELTOR_VALUE_INTERFACE_KIND(CKeltorHashableInterface, "Hashable")
KELTOR_VALUE_INTERFACE_KIND(CKeltorGOStringInterface, "GOString")
KELTOR_VALUE_INTERFACE_KIND(CKeltorQueryStringInterface, "QueryString")
KELTOR_VALUE_INTERFACE_KIND(CKeltorDefaultInterface, "Default")
