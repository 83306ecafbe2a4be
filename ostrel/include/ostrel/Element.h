#pragma once

#include <ostrel/Errors.h>
#include <ostrel/OstrelExport.h>

#include <memory>
#include <string>

namespace Halvek::Ostrel {

namespace Common {
class Element;
}

namespace detail {
struct Node;
struct TypeInfo;
enum class Ns : int;
Node& nodeOf(const Common::Element& element);
} // namespace detail

namespace Common {

// Base of every class of the model. An object is a view over one element of a UBL document:
// the parsed document is the truth, so whatever the model has no accessor for stays in place.
//
// Calling patterns of every class:
// - single part:   bool isXxxSet() const; Xxx* getXxx() (throws MissingElement when absent);
//                  void setXxx(const Xxx& value) (copies the value in, replacing what was there);
// - repeated part: int getXxxCount() const; Xxx* getXxx(int index) (0-based, std::out_of_range);
//                  void addXxx(Xxx* owned) (appends a new object made with new; the parent owns
//                  it from then on, and the pointer stays usable: changes through it show in
//                  the document; a part of another document is refused, std::invalid_argument).
// Parts returned by getters belong to their parent and stay valid as long as the parent lives.
// New elements go to their schema position among those already there.
// An object made with a constructor stands alone; copying one makes an independent deep copy;
// assigning replaces the content of the target in place.
// Building in place: a value (text, amount, date) made with a constructor holds its content
// until it is set, and an aggregate added or set while still empty is made directly in the
// parent's document. So add or set an empty part first and fill it through the pointer that
// add… was given or a getter returns: nothing is built twice. A stand-alone aggregate that is
// filled first gets a document of its own and is copied when it is set or added.
class OSTREL_EXPORT Element
{
public:
    virtual ~Element();

protected:
    explicit Element(const detail::TypeInfo& type);
    Element(const Element& other);
    Element(detail::Node* node, const detail::TypeInfo& type);
    void assignFrom(const Element& other);

    bool has(detail::Ns ns, const char16_t* name) const;
    int count(detail::Ns ns, const char16_t* name) const;
    template <class T> T* single(detail::Ns ns, const char16_t* name);
    template <class T> T* at(detail::Ns ns, const char16_t* name, int index);
    void assign(detail::Ns ns, const char16_t* name, const Element& value);
    void adopt(detail::Ns ns, const char16_t* name, Element* owned);

    std::wstring text() const;
    void setText(const std::wstring& value);
    std::wstring attribute(const char16_t* name) const;
    void setAttribute(const char16_t* name, const std::wstring& value);

    std::unique_ptr<detail::Node> m_node;

private:
    friend detail::Node& detail::nodeOf(const Element& element);
};

} // namespace Common
} // namespace Halvek::Ostrel
