#pragma once

// The order a media player shows the values of one attribute in. Portable.
//
// A WMA's header holds an attribute's values in up to four objects: the
// Content Description (Title, Author, Copyright, Description, one each), the
// Extended Content Description, the Metadata object (values for one stream)
// and the Metadata Library (values over 64 KB, GUIDs, values with a language,
// and every further value of a name: a media player keeps the first value in
// the Content Description or the Extended Content Description and the others
// there). A media player shows the Content Description's value first, then
// the Extended Content Description's, the Metadata object's and the Metadata
// Library's, each in the order the file holds them.
//
// TagLib 1.13 keeps the Content Description's values in their own fields
// (title(), artist(), copyright(), comment()) and every other value in one
// list per name, in the order it met them in the file, which holds no trace
// of their objects. A media player writes the header extension (with the
// Metadata Library) before the Extended Content Description, so there the
// first value came last.

#include <taglib/asftag.h>
#include <taglib/tiostream.h>

// Puts each attribute's values that TagLib read from this WMA (the stream it
// read them from) in the order a media player shows them. The header is read
// once more for the names of its records, their values skipped. An attribute
// whose values the header does not account for, one for one, keeps TagLib's
// order; so does every attribute when the header cannot be made out as
// TagLib made it out. Pictures (WM/Picture) keep the order of the file.
void PutValuesInShownOrder(TagLib::ASF::Tag& wma, TagLib::IOStream& file);
