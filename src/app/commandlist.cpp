#include "commandlist.h"

#include <QAbstractButton>
#include <QAction>

namespace belvira {

namespace {
struct CommandDef
{
    const char16_t *name;
    const char16_t *category;
    const char16_t *caption;
};

// Names are stored data: the permission rows are keyed by them.
constexpr CommandDef commandDefs[] = {
    { u"KayitEkle", u"Demirbaş Kitaplar", u"Yeni Kayıt Ekle" },
    { u"KaydiDuzenle", u"Demirbaş Kitaplar", u"Kayıt Değiştir" },
    { u"KayitSil", u"Demirbaş Kitaplar", u"Kayıt Sil" },
    { u"ArsiveGonder", u"Demirbaş Kitaplar", u"Arşive Gönder" },
    { u"GorunumAyarlari", u"Demirbaş Kitaplar", u"Görünüm Ayarları" },
    { u"SabitBilgi", u"Genel Ayarlar", u"Sabit Bilgi Girişi" },
    { u"Ayarlar", u"Genel Ayarlar", u"Program Ayarları" },
    { u"VTOnar", u"Genel Ayarlar", u"Veritabanını Onar" },
    { u"VTYedekle", u"Genel Ayarlar", u"Veritabanını Yedekle" },
    { u"KitapAlVer", u"Genel Ayarlar", u"Kitap Ver/Al" },
    { u"Uye1Kaydet", u"Üye Kayıtları", u"Üye Kaydet/Düzenle" },
    { u"Uye2Kayit", u"Üye Kayıtları", u"Öğretmen Üye Kaydet/Düzenle" },
    { u"UyeArsiv1", u"Üyelerdeki (Ödünç) Kitaplar", u"Üyelerdeki Kitapları Arşive Gönder" },
    { u"UyeArsiv2", u"Üyelerdeki (Ödünç) Kitaplar", u"Öğretmenlerdeki Kitapları Arşive Gönder" },
    { u"ArsivSil", u"Arşiv Kayıtları", u"Sil" },
    { u"ArsivGeriYukle", u"Arşiv Kayıtları", u"Geri Yükle" },
    // Added after the first stores were made: the administrator is given them once
    // (newCommandNames()).
    { u"KitapEtiketleri", u"Demirbaş Kitaplar", u"Kitap Etiketleri" },
    { u"UyeKartlari", u"Üye Kayıtları", u"Üye Kartları" },
    { u"GecikmeMektuplari", u"Üyelerdeki (Ödünç) Kitaplar", u"Gecikme Mektupları" },
    // Lists in and out as CSV files.
    { u"KitapIceAktar", u"Liste Aktarma", u"Kitapları CSV Dosyasından Al" },
    { u"UyeIceAktar", u"Liste Aktarma", u"Üyeleri CSV Dosyasından Al" },
    { u"KitapDisaAktar", u"Liste Aktarma", u"Kitap Listesini CSV Olarak Kaydet" },
    { u"UyeDisaAktar", u"Liste Aktarma", u"Üye Listesini CSV Olarak Kaydet" },
    { u"OduncDisaAktar", u"Liste Aktarma", u"Ödünç Listesini CSV Olarak Kaydet" },
    { u"ArsivDisaAktar", u"Liste Aktarma", u"Arşiv Listesini CSV Olarak Kaydet" },
    // The students' requests and the teacher's holds: accepted, declined, removed on the
    // start page, placed on the lending page.
    { u"Ayirtmalar", u"Üyelerdeki (Ödünç) Kitaplar", u"Ayırtmalar" },
};
} // namespace

CommandList::CommandList(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("ActionList2"));
    for (const CommandDef &def : commandDefs) {
        auto action = new QAction(QString::fromUtf16(def.caption), this);
        action->setObjectName(QString::fromUtf16(def.name));
        action->setProperty("category", QString::fromUtf16(def.category));
        m_commands.append(action);
    }
    // Adding books is the one command that waits for the rights of a logged-in user.
    command(QStringLiteral("KayitEkle"))->setEnabled(false);
}

QStringList CommandList::newCommandNames()
{
    return { QStringLiteral("KitapEtiketleri"), QStringLiteral("UyeKartlari"),
        QStringLiteral("GecikmeMektuplari"), QStringLiteral("KitapIceAktar"),
        QStringLiteral("UyeIceAktar"), QStringLiteral("KitapDisaAktar"),
        QStringLiteral("UyeDisaAktar"), QStringLiteral("OduncDisaAktar"),
        QStringLiteral("ArsivDisaAktar"), QStringLiteral("Ayirtmalar") };
}

QAction *CommandList::command(const QString &name) const
{
    for (QAction *action : m_commands) {
        if (action->objectName() == name)
            return action;
    }
    return nullptr;
}

} // namespace belvira
