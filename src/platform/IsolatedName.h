#pragma once

#include <QString>

// A name that another program chose (an application's, a camera's, a
// monitor's), made fit to stand in a text of ours: whatever bidirectional
// controls it holds, the text around it keeps its order.
//
// The name goes between FIRST STRONG ISOLATE and POP DIRECTIONAL ISOLATE, so
// it takes its own direction as one neutral piece of the text around it.
// Embeddings, overrides and isolates that the name opens and leaves open are
// closed before that end, and a closing control that matches nothing opened
// in the name is dropped, so it cannot close the isolate early. Nothing else
// changes; empty stays empty.
QString isolatedName(const QString &name);
