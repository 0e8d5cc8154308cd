// Form-property components: defaults of the seven classes, the writers,
// placement on a form, and the neutral answers of the report and output
// services.
#include "forms/base/form_prop.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "controls/base/qt_text.h"
#include "core/codec.h"
#include "forms/base/abs_form.h"
#include "forms/base/report_services.h"
#include "kit/test_scope.h"

namespace vdo {
namespace {

// The shared defaults are read through the base pointer the factory returns, and the settings that
// belong to one class are read further down on objects of that class.
TEST(FormPropTest, DefaultsOfEachClass) {
  for (const char* name :
       {"O_PREFrmProp", "O_IFFrmProp", "O_DEFrmProp", "O_PFrmProp", "O_RQFrmProp", "O_ROFrmProp", "O_SFrmProp"}) {
    // The checks of the loop share their lines, so the trace is what tells which class failed.
    SCOPED_TRACE(name);
    std::unique_ptr<O_PREFrmProp> prop = Create_Form_Prop(name);
    // A fatal check, because the lines after it dereference the pointer.
    ASSERT_NE(prop, nullptr);
    EXPECT_STREQ(prop->Class_Name(), name);
    EXPECT_EQ(prop->Form_Language(), LATIN);
    EXPECT_TRUE(prop->release_On_Close());
    EXPECT_FALSE(prop->Show_In_Area());
    EXPECT_FALSE(prop->Lock_Controls());
    EXPECT_FALSE(prop->Confirm_Close());
    EXPECT_EQ(prop->height(), 32);
    EXPECT_TRUE(prop->isHidden());
    // The cast yields null for a class that does not derive from O_IFFrmProp, and the check is
    // then skipped.
    if (auto* input = dynamic_cast<O_IFFrmProp*>(prop.get())) {
      EXPECT_EQ(input->Use_Distr(), kLogicFalse);
    }
  }
  // An unknown class name gives null and no default component.
  EXPECT_EQ(Create_Form_Prop("O_XFrmProp"), nullptr);
  O_PFrmProp process;
  EXPECT_EQ(process.Button_Caption().AText(), Utf8_To_Cp1256("تشغيل"));
  EXPECT_EQ(process.Button_Caption().LText(), "PROCESS");
  EXPECT_EQ(process.clear_after_process(), kLogicFalse);
  O_ROFrmProp output;
  EXPECT_EQ(output.Pass_Obj_SQL(), kLogicTrue);
  EXPECT_EQ(output.allow_sort_columns(), kLogicFalse);
  EXPECT_EQ(output.fixed_width(), kLogicFalse);
  EXPECT_EQ(O_SFrmProp().create_search_ctrls(), kLogicTrue);
  EXPECT_EQ(O_RQFrmProp().Sum_Rep_Columns(), rstNone);
  O_DEFrmProp entry;
  // The 90 asked for is not taken: the height stays at the fixed 32.
  entry.setGeometry(0, 0, 200, 90);
  EXPECT_EQ(entry.height(), 32);
  entry.SetUse_Distr('\0');
  EXPECT_EQ(entry.Use_Distr(), kLogicFalse);  // empty counts as "0"
}

TEST(FormPropTest, IdsAreStoredUpperCased) {
  O_RQFrmProp prop;
  // Each of the three writers must do its own upper-casing, so each gets lower-case text.
  prop.SetId("t_ds_shipment");
  prop.SetDict_ID("t_ds_shipment");
  prop.SetROForm_Id("t_ds_shipment");
  EXPECT_EQ(prop.Id(), "T_DS_SHIPMENT");
  EXPECT_EQ(prop.Dict_ID(), "T_DS_SHIPMENT");
  EXPECT_EQ(prop.ROForm_Id(), "T_DS_SHIPMENT");
}

TEST(FormPropTest, PlacementLanguageAndCaptionOnAForm) {
  Test_Scope scope;
  U_Abs_form form;
  form.Create(nullptr);
  auto* prop = new O_DEFrmProp;
  prop->Set_Parent(&form);
  EXPECT_EQ(form.Form_Prop(), prop);
  // A caption change re-captions the form in the component's language.
  prop->Caption().Assign(Utf8_To_Cp1256("شاشة"), "Screen");
  EXPECT_EQ(From_QString(form.windowTitle()), "Screen");
  // The same language again changes nothing, not even the caption.
  form.setWindowTitle("elsewhere");
  // LATIN is already the default language, so the title planted just before survives if the writer
  // returns early.
  prop->SetForm_Language(LATIN);
  EXPECT_EQ(From_QString(form.windowTitle()), "elsewhere");
  // A real change of language writes the title again, from the caption's Arabic text converted
  // from code page 1256.
  prop->SetForm_Language(ARABIC);
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("شاشة"));
  // A caption change under ARABIC must not bring the Latin text into the title.
  prop->Caption().SetLText("Other");
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("شاشة"));
  // On a widget that is no screen of the system nothing is linked.
  QWidget plain;
  O_PFrmProp loose;
  loose.Set_Parent(&plain);
  EXPECT_EQ(loose.Owner_Form(), nullptr);
  loose.setParent(nullptr);
  // Deleting the component must also clear the form's pointer to it, or the form would keep a
  // dangling one.
  delete prop;
  EXPECT_EQ(form.Form_Prop(), nullptr);
}

TEST(FormPropTest, ReportAndOutputServicesAnswerTheNeutralCase) {
  U_Abs_form form;
  EXPECT_EQ(Output_Services().Print_Form_PrePrinted(form), kLogicTrue);
  EXPECT_EQ(Output_Services().Unread_Count(), 0);
  EXPECT_FALSE(Report_Services().Has_Report(form));
  EXPECT_EQ(Report_Services().Save_Report_To_PDF(form, "out.pdf"), "");
  // A registered service answers until it is taken back.
  struct printer : O_Output_Services {
    T_Logic Print_Form_PrePrinted(U_Abs_form&) override { return kLogicFalse; }
  } mine;
  // Registering returns the service that answered before. It has to be put back before the local
  // object ends, since the registry would otherwise point at a dead one.
  O_Output_Services* before = Register_Output_Services(&mine);
  EXPECT_EQ(Output_Services().Print_Form_PrePrinted(form), kLogicFalse);
  Register_Output_Services(before);
  EXPECT_EQ(Output_Services().Print_Form_PrePrinted(form), kLogicTrue);
}

}  // namespace
}  // namespace vdo
