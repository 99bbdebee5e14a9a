// Every text the game shows its players, in Brazilian Portuguese, in one table: the pop-ups,
// what the game writes on its screens and the labels the content puts on them. Code and
// content name a text here instead of writing it out, so the texts can be read, checked and
// one day translated in one place. "{0}" in a text stands for what FormatText puts there.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace game {

// A pop-up's title and body.
struct MessageText {
    const char* Title;
    const char* Body;
};

struct PlayerTexts {
    // ---- pop-ups ----
    // The menu's hunt and the event-code screen without a connection.
    static constexpr MessageText NO_INTERNET{
        "Você precisa se conectar à internet",
        "Você precisa se conectar à internet para fazer download de conteúdo."};
    static constexpr MessageText GPS_PROBLEM{
        "Problemas com o GPS",
        "O seu GPS está desabilitado ou o aplicativo está sem permissão para acessá-lo."};
    static constexpr MessageText NO_EVENT{
        "Nenhum evento encontrado", "Ah, que pena! Nenhum evento está disponível atualmente!"};
    // The event-code screen.
    static constexpr MessageText CODE_IN_USE{
        "O código está em uso!",
        "O código informado já está em uso, por favor, verifique se você digitou corretamente."};
    static constexpr MessageText CODE_INCORRECT{
        "Código incorreto!",
        "O código informado não está correto, verifique se você digitou corretamente."};
    static constexpr MessageText CODE_RENEWAL{
        "Renovação de código.",
        "O tempo do código utilizado anteriormente expirou. Você pode solicitar um novo código "
        "com os responsáveis pelo evento."};
    // The registration form; each refusal has the same title.
    static constexpr const char* REGISTER_ERROR_TITLE = "Erro ao efetuar cadastro!";
    static constexpr const char* REGISTER_NO_NAME = "Insira o seu nome antes de continuar";
    static constexpr const char* REGISTER_NO_EMAIL = "Insira o seu e-mail antes de continuar";
    static constexpr const char* REGISTER_CHECK_EMAIL = "Confira o seu e-mail antes de continuar";
    static constexpr const char* REGISTER_FACEBOOK_NO_EMAIL =
        "Erro ao efetuar o cadastro pelo Facebook, e-mail ausente.";
    static constexpr MessageText REGISTERED{"Cadastro efetuado com sucesso!",
                                            "Seu cadastro foi efetuado com sucesso"};
    // The hunt's tutorial.
    static constexpr MessageText VILLAIN_FOUND{
        "Você encontrou um vilão!", "Você encontrou um vilão e agora se prepare para capturá-lo!"};
    static constexpr MessageText KEEP_WALKING{
        "Continue caminhando para encontrar mais vilões!",
        "Você precisa caminhar para procurar os vilões escondidos e prendê-los!"};
    // A locked slot of the inventory.
    static constexpr MessageText LOCKED_SLOT{
        "Capture vilões para desbloqueá-los!",
        "Você precisa capturar os vilões para desbloqueá-los nos inventários!"};
    // The AR switch on a phone without AR, in the arena and in the photo.
    static constexpr MessageText NO_AR_ARENA{
        "Suporte à Realidade Aumentada",
        "Seu aparelho não tem suporte à Realidade Aumentada. Mas não se preocupe, você pode "
        "jogar no modo normal!"};
    static constexpr MessageText NO_AR_PHOTO{
        "Suporte à Realidade Aumentada",
        "Seu aparelho não tem suporte à Realidade Aumentada. Mas não se preocupe, você pode "
        "continuar tirando foto neste modo!"};
    // The capture announcement, {0} the villain's name, by the villain's genre.
    static constexpr MessageText CAPTURED_MALE{
        "Parabéns! Você capturou o {0}.",
        "Você conseguiu capturar um vilão. Agora poderá vê-lo no Asilo Morvath."};
    static constexpr MessageText CAPTURED_FEMALE{
        "Parabéns! Você capturou a {0}.",
        "Você conseguiu capturar uma vilã. Agora poderá vê-la no Asilo Morvath."};

    // ---- what the game writes on its screens ----
    // The route's distance, {0} the kilometres with two decimals.
    static constexpr const char* ROUTE_DISTANCE = "{0} Km";
    // Who escaped, in the arena's loss panel ({0} of ARENA_LOSS), by the villain's genre.
    static constexpr const char* LOSER_MALE = "O vilão";
    static constexpr const char* LOSER_FEMALE = "A vilã";

    // ---- the labels the content puts on the screens ----
    static constexpr const char* BACK = "Voltar";
    static constexpr const char* MENU_TITLE = "RAVOK";
    static constexpr const char* MENU_HUNT = "Caçar vilões";
    static constexpr const char* MENU_CAVE = "Caverna";
    static constexpr const char* MENU_PHOTO = "Tirar foto";
    static constexpr const char* MENU_INVENTORY = "Asilo";
    static constexpr const char* MENU_EXCHANGE_HERO = "Trocar herói";
    static constexpr const char* BANNER_CLOSE = "X";
    static constexpr const char* REGISTER_TITLE = "Cadastro";
    static constexpr const char* REGISTER_HINT = "Cadastre-se para caçar os vilões no evento.";
    static constexpr const char* REGISTER_NAME = "Nome";
    static constexpr const char* REGISTER_EMAIL = "E-mail";
    static constexpr const char* REGISTER_SHOPPING = "Shopping";
    static constexpr const char* REGISTER_PHONE = "Telefone";
    static constexpr const char* REGISTER_SEND = "Cadastrar";
    static constexpr const char* REGISTER_FACEBOOK = "Entrar com Facebook";
    static constexpr const char* REGISTER_CONTINUE = "Continuar";
    static constexpr const char* HERO_CHOICE_TITLE = "Escolha seu herói";
    static constexpr const char* HERO_CHOICE_SELECT = "Escolher";
    static constexpr const char* INVENTORY_TITLE = "Asilo";
    static constexpr const char* CODE_TITLE = "Código do evento";
    static constexpr const char* CODE_HINT =
        "Este evento pede um código. Digite o código que você recebeu no evento.";
    static constexpr const char* CODE_FIELD = "Código";
    static constexpr const char* CODE_SEND = "Enviar";
    static constexpr const char* ROUTE_TITLE = "Vá até o evento";
    static constexpr const char* ROUTE_MEASURING = "Calculando a distância...";
    static constexpr const char* ROUTE_HINT = "Quando você chegar, a caçada começa sozinha.";
    static constexpr const char* ROUTE_OPEN_MAP = "Ver no mapa";
    static constexpr const char* SAFETY_TITLE = "Atenção!";
    static constexpr const char* SAFETY_ADVICE =
        "Fique atento ao seu redor enquanto joga. Não use o celular perto de escadas, escadas "
        "rolantes ou da rua, e respeite as outras pessoas do shopping.";
    static constexpr const char* SAFETY_AGREE = "Concordo";
    static constexpr const char* HUNT_MENU = "Menu";
    static constexpr const char* HUNT_ALL_CAPTURED = "Parabéns! Você capturou todos os vilões!";
    static constexpr const char* ARENA_SHOOT = "Atacar";
    static constexpr const char* ARENA_TO_AR = "RA";
    static constexpr const char* ARENA_TO_3D = "3D";
    static constexpr const char* ARENA_HINT = "Toque em Atacar quando o alvo passar na mira!";
    static constexpr const char* ARENA_AR_HINT = "Mova o aparelho para mirar nos alvos do vilão!";
    // {0}: LOSER_MALE or LOSER_FEMALE.
    static constexpr const char* ARENA_LOSS = "{0} escapou! Tente de novo na próxima vez.";
    static constexpr const char* PHOTO_CHARACTERS = "Personagens";
    static constexpr const char* PHOTO_TAKE = "Foto";
    static constexpr const char* PHOTO_SHARE = "Compartilhar";
    static constexpr const char* PHOTO_TO_AR = "RA";
    static constexpr const char* PHOTO_TO_SCREEN = "Tela";
    static constexpr const char* PHOTO_AR_INSTALL_TITLE = "Realidade Aumentada";
    static constexpr const char* PHOTO_AR_INSTALL_TEXT =
        "Instale o ARCore para posicionar os personagens no chão à sua frente.";
    static constexpr const char* PHOTO_AR_INSTALL = "Instalar";
    static constexpr const char* PHOTO_AR_NOT_NOW = "Agora não";
    static constexpr const char* PHOTO_GESTURES_TEXT =
        "Arraste com um dedo para mover o personagem. Use dois dedos para girar e mudar o "
        "tamanho.";
    static constexpr const char* PHOTO_GESTURES_CLOSE = "Entendi";
    static constexpr const char* PHOTO_HINT_SCREEN =
        "Arraste o personagem com um dedo para posicioná-lo e toque em Foto.";
    static constexpr const char* PHOTO_HINT_AR =
        "Mova o aparelho para enquadrar o personagem e toque em Foto.";
    static constexpr const char* PHOTO_HINT_GROUND =
        "Aponte a câmera para o chão e toque na tela para posicionar o personagem.";
    static constexpr const char* CAVE_NEXT = "Próximo";
    static constexpr const char* CAVE_FIND_RAVOK = "Encontre o Ravok";
    static constexpr const char* CAVE_FIND_COMPUTER = "Encontre o computador da caverna";
    static constexpr const char* CAVE_FIND_GARAGE = "Encontre a garagem";
    static constexpr const char* CAVE_FIND_UNIFORMS = "Encontre os uniformes";
    // The cave without the camera: refused by the player, or missing (or failed).
    static constexpr const char* CAVE_CAMERA_REFUSED =
        "A caverna precisa da câmera para encontrar as imagens do evento. Permita o uso da "
        "câmera nas configurações do navegador e toque em Tentar de novo.";
    static constexpr const char* CAVE_CAMERA_MISSING =
        "Não conseguimos abrir a câmera do aparelho. Feche outros aplicativos que estejam "
        "usando a câmera e toque em Tentar de novo.";
    static constexpr const char* CAVE_CAMERA_RETRY = "Tentar de novo";
    // The browser's overlay while the phone is held the other way than the game asks.
    static constexpr const char* TURN_PHONE_TITLE = "Vire o celular";
    static constexpr const char* TURN_PHONE_UPRIGHT = "Segure o celular em pé para jogar.";
    static constexpr const char* TURN_PHONE_SIDEWAYS =
        "Deite o celular de lado para explorar a caverna.";

    // Every text above, for the checks that a screen shows nothing else.
    static constexpr auto ALL = std::to_array<std::string_view>({
        NO_INTERNET.Title,
        NO_INTERNET.Body,
        GPS_PROBLEM.Title,
        GPS_PROBLEM.Body,
        NO_EVENT.Title,
        NO_EVENT.Body,
        CODE_IN_USE.Title,
        CODE_IN_USE.Body,
        CODE_INCORRECT.Title,
        CODE_INCORRECT.Body,
        CODE_RENEWAL.Title,
        CODE_RENEWAL.Body,
        REGISTER_ERROR_TITLE,
        REGISTER_NO_NAME,
        REGISTER_NO_EMAIL,
        REGISTER_CHECK_EMAIL,
        REGISTER_FACEBOOK_NO_EMAIL,
        REGISTERED.Title,
        REGISTERED.Body,
        VILLAIN_FOUND.Title,
        VILLAIN_FOUND.Body,
        KEEP_WALKING.Title,
        KEEP_WALKING.Body,
        LOCKED_SLOT.Title,
        LOCKED_SLOT.Body,
        NO_AR_ARENA.Title,
        NO_AR_ARENA.Body,
        NO_AR_PHOTO.Title,
        NO_AR_PHOTO.Body,
        CAPTURED_MALE.Title,
        CAPTURED_MALE.Body,
        CAPTURED_FEMALE.Title,
        CAPTURED_FEMALE.Body,
        ROUTE_DISTANCE,
        LOSER_MALE,
        LOSER_FEMALE,
        BACK,
        MENU_TITLE,
        MENU_HUNT,
        MENU_CAVE,
        MENU_PHOTO,
        MENU_INVENTORY,
        MENU_EXCHANGE_HERO,
        BANNER_CLOSE,
        REGISTER_TITLE,
        REGISTER_HINT,
        REGISTER_NAME,
        REGISTER_EMAIL,
        REGISTER_SHOPPING,
        REGISTER_PHONE,
        REGISTER_SEND,
        REGISTER_FACEBOOK,
        REGISTER_CONTINUE,
        HERO_CHOICE_TITLE,
        HERO_CHOICE_SELECT,
        INVENTORY_TITLE,
        CODE_TITLE,
        CODE_HINT,
        CODE_FIELD,
        CODE_SEND,
        ROUTE_TITLE,
        ROUTE_MEASURING,
        ROUTE_HINT,
        ROUTE_OPEN_MAP,
        SAFETY_TITLE,
        SAFETY_ADVICE,
        SAFETY_AGREE,
        HUNT_MENU,
        HUNT_ALL_CAPTURED,
        ARENA_SHOOT,
        ARENA_TO_AR,
        ARENA_TO_3D,
        ARENA_HINT,
        ARENA_AR_HINT,
        ARENA_LOSS,
        PHOTO_CHARACTERS,
        PHOTO_TAKE,
        PHOTO_SHARE,
        PHOTO_TO_AR,
        PHOTO_TO_SCREEN,
        PHOTO_AR_INSTALL_TITLE,
        PHOTO_AR_INSTALL_TEXT,
        PHOTO_AR_INSTALL,
        PHOTO_AR_NOT_NOW,
        PHOTO_GESTURES_TEXT,
        PHOTO_GESTURES_CLOSE,
        PHOTO_HINT_SCREEN,
        PHOTO_HINT_AR,
        PHOTO_HINT_GROUND,
        CAVE_NEXT,
        CAVE_FIND_RAVOK,
        CAVE_FIND_COMPUTER,
        CAVE_FIND_GARAGE,
        CAVE_FIND_UNIFORMS,
        CAVE_CAMERA_REFUSED,
        CAVE_CAMERA_MISSING,
        CAVE_CAMERA_RETRY,
        TURN_PHONE_TITLE,
        TURN_PHONE_UPRIGHT,
        TURN_PHONE_SIDEWAYS,
    });
};

// The text with every "{0}" replaced by value.
std::string FormatText(std::string_view text, std::string_view value);

// True when shown is one of the table's texts, a "{0}" standing for any text that is not
// empty.
bool IsPlayerText(std::string_view shown);

}  // namespace game
