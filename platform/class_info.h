#pragma once
// All a behaviour's header needs to declare its description:
//   static void describe(rt::ClassInfo<Lamp>& c);
// The source file defines it with platform/registry.h; records do the same with
// platform/values/record.h.

namespace rt {

template <class T>
class ClassInfo;
template <class R>
class RecordInfo;

}  // namespace rt
