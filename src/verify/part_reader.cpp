#include "verify/part_reader.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <IGESControl_Reader.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_Printer.hxx>
#include <Message_ProgressRange.hxx>
#include <Poly_Triangulation.hxx>
#include <RWGltf_CafReader.hxx>
#include <RWObj.hxx>
#include <RWStl.hxx>
#include <STEPControl_Reader.hxx>
#include <Standard_Failure.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFApp_Application.hxx>
#include <algorithm>
#include <cmath>
#include <string>

namespace verify {

namespace {

// Collects the failures and alarms that the readers send, instead of
// letting them reach the terminal.
class TCollectingPrinter : public Message_Printer {
 public:
  std::string Text() const { return text_; }

 protected:
  void send(const TCollection_AsciiString& message, const Message_Gravity gravity) const override {
    if (gravity < Message_Alarm || !text_.empty()) return;
    text_ = message.ToCString();
    while (!text_.empty() && (text_.back() == '\n' || text_.back() == ' ')) text_.pop_back();
  }

 private:
  mutable std::string text_;
};

// Puts the collector in place of the default messenger's printers while it
// lives.
class TQuietMessages {
 public:
  TQuietMessages() : printer_(new TCollectingPrinter), messenger_(Message::DefaultMessenger()) {
    saved_ = messenger_->Printers();
    messenger_->ChangePrinters().Clear();
    messenger_->AddPrinter(printer_);
  }
  ~TQuietMessages() {
    messenger_->ChangePrinters().Clear();
    for (const Handle(Message_Printer) & printer : saved_) messenger_->AddPrinter(printer);
  }
  TQuietMessages(const TQuietMessages&) = delete;
  TQuietMessages& operator=(const TQuietMessages&) = delete;

  std::string Reason(const std::string& fallback) const {
    const std::string text = printer_->Text();
    return text.empty() ? fallback : text;
  }

 private:
  Handle(TCollectingPrinter) printer_;
  Handle(Message_Messenger) messenger_;
  Message_SequenceOfPrinters saved_;
};

void AppendTriangulation(const Poly_Triangulation& triangulation, const gp_Trsf& placement,
                         TPartMesh& mesh) {
  const int32_t first = static_cast<int32_t>(mesh.Nodes.size());
  for (int i = 1; i <= triangulation.NbNodes(); ++i) {
    const gp_Pnt p = triangulation.Node(i).Transformed(placement);
    mesh.Nodes.push_back({p.X(), p.Y(), p.Z()});
  }
  for (int i = 1; i <= triangulation.NbTriangles(); ++i) {
    int a = 0, b = 0, c = 0;
    triangulation.Triangle(i).Get(a, b, c);
    const int count = triangulation.NbNodes();
    if (std::min({a, b, c}) < 1 || std::max({a, b, c}) > count) continue;
    for (const int node : {a, b, c}) mesh.Triangles.push_back(first + node - 1);
  }
}

void AppendFaces(const TopoDS_Shape& shape, TPartMesh& mesh) {
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
    TopLoc_Location location;
    const Handle(Poly_Triangulation)& triangulation =
        BRep_Tool::Triangulation(TopoDS::Face(faces.Current()), location);
    if (!triangulation.IsNull())
      AppendTriangulation(*triangulation, location.Transformation(), mesh);
  }
}

// An angular deflection that keeps round faces smooth without splitting flat
// ones.
constexpr double kAngularDeflection = 0.25;  // radians

void TriangulateShape(const TopoDS_Shape& shape, double deflection, TPartMesh& mesh) {
  BRepMesh_IncrementalMesh mesher(shape, deflection, Standard_False, kAngularDeflection,
                                  Standard_False);
  AppendFaces(shape, mesh);
}

template <class Reader>
TPartReadResult ReadShapeFile(Reader& reader, const std::string& path, const char* formatName,
                              double deflection, const TQuietMessages& messages, TPartMesh& mesh) {
  if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
    return {TPartReadStatus::Unreadable,
            messages.Reason(std::string("not a readable ") + formatName + " file")};
  reader.TransferRoots();
  const TopoDS_Shape shape = reader.OneShape();
  if (shape.IsNull()) return {TPartReadStatus::Empty, "it holds no shape"};
  TriangulateShape(shape, deflection, mesh);
  return {TPartReadStatus::Read, ""};
}

TPartReadResult ReadMeshFile(const Handle(Poly_Triangulation) & triangulation,
                             const char* formatName, const TQuietMessages& messages,
                             TPartMesh& mesh) {
  if (triangulation.IsNull())
    return {TPartReadStatus::Unreadable,
            messages.Reason(std::string("not a readable ") + formatName + " file")};
  AppendTriangulation(*triangulation, gp_Trsf(), mesh);
  return {TPartReadStatus::Read, ""};
}

TPartReadResult ReadGltf(const std::string& path, const TQuietMessages& messages, TPartMesh& mesh) {
  Handle(TDocStd_Document) document;
  XCAFApp_Application::GetApplication()->NewDocument("BinXCAF", document);
  RWGltf_CafReader reader;
  reader.SetDocument(document);
  reader.SetSystemLengthUnit(0.001);
  reader.SetSystemCoordinateSystem(RWMesh_CoordinateSystem_Zup);
  reader.SetFillIncompleteDocument(Standard_False);
  const bool read = reader.Perform(path.c_str(), Message_ProgressRange());
  XCAFApp_Application::GetApplication()->Close(document);
  if (!read) return {TPartReadStatus::Unreadable, messages.Reason("not a readable glTF file")};
  AppendFaces(reader.SingleShape(), mesh);
  return {TPartReadStatus::Read, ""};
}

}  // namespace

}  // namespace verify

extern "C" __attribute__((visibility("default"))) verify::TPartReadResult TorvixReadPartFile(
    const std::string& path, verify::TPartFormat format, double deflection,
    verify::TPartMesh& mesh) {
  using namespace verify;
  TQuietMessages messages;
  TPartReadResult result;
  try {
    switch (format) {
      case TPartFormat::Step: {
        STEPControl_Reader reader;
        result = ReadShapeFile(reader, path, "STEP", deflection, messages, mesh);
        break;
      }
      case TPartFormat::Iges: {
        IGESControl_Reader reader;
        result = ReadShapeFile(reader, path, "IGES", deflection, messages, mesh);
        break;
      }
      case TPartFormat::Stl:
        result = ReadMeshFile(RWStl::ReadFile(path.c_str()), "STL", messages, mesh);
        break;
      case TPartFormat::Obj:
        result = ReadMeshFile(RWObj::ReadFile(path.c_str()), "OBJ", messages, mesh);
        break;
      case TPartFormat::Gltf:
        result = ReadGltf(path, messages, mesh);
        break;
    }
  } catch (const Standard_Failure& failure) {
    const std::string what =
        failure.GetMessageString() != nullptr ? failure.GetMessageString() : "";
    result = {TPartReadStatus::Unreadable,
              messages.Reason(what.empty() ? std::string("the reader failed (") +
                                                 failure.DynamicType()->Name() + ")"
                                           : what)};
  } catch (const std::bad_alloc&) {
    result = {TPartReadStatus::Unreadable, "not enough memory for its triangles"};
  }
  return result;
}
