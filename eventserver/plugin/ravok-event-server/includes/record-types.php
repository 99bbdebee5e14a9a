<?php
// The event's record types and their fields, as the game reads them and the operator edits
// them. Plain PHP: the data checker reads it without WordPress.

defined( 'ABSPATH' ) || defined( 'RAVOK_WITHOUT_WORDPRESS' ) || exit;

// Post types (their REST bases have the same names), their capability names (singular,
// plural) and their top-level REST fields. A field's kind is how it is stored: 'string', 'url'
// (a string kept as a URL) or 'number'; its input is how wp-admin's form asks for it.
// Creating a code or a player has a capability of its own ("create_" + plural).
function ravok_record_types(): array {
	return array(
		'destinosravok'       => array(
			'label'    => 'Destinos',
			'singular' => 'Destino',
			'title'    => 'Nome do destino, como o jogo mostra',
			'caps'     => array( 'ravok_item', 'ravok_items' ),
			'supports' => array( 'title', 'thumbnail' ),
			'fields'   => array(
				'destinos_ravok_initial_date'     => array( 'string', 'Primeiro dia do evento', 'date' ),
				'destinos_ravok_final_date'       => array( 'string', 'Último dia do evento', 'date' ),
				'destinos_ravok_latitude'         => array( 'number', 'Latitude (graus)', 'degrees' ),
				'destinos_ravok_longitude'        => array( 'number', 'Longitude (graus)', 'degrees' ),
				'destinos_ravok_minimum_distance' => array( 'string', 'Distância mínima para caçar (metros)', 'metres' ),
				'destinos_ravok_use_passwords'    => array( 'string', 'Pede código do evento', 'switch' ),
				'destinos_ravok_google_maps'      => array( 'url', 'Link do mapa', 'url' ),
				'destinos_ravok_banner'           => array( 'url', 'Endereço da imagem do banner', 'url' ),
			),
		),
		'passwordsravok'      => array(
			'label'    => 'Códigos do evento',
			'singular' => 'Código do evento',
			'caps'     => array( 'ravok_code', 'ravok_codes' ),
			'supports' => array( 'title' ),
			'fields'   => array(
				'password_ravok_password'                => array( 'string', 'Código (o que o jogador digita)', 'text' ),
				'password_ravok_passwords_shopping'      => array( 'string', 'Destino', 'destination' ),
				'password_ravok_used_password'           => array( 'string', 'Já usado', 'used' ),
				'password_ravok_passwords_shopping_name' => array( 'string', 'Nome do destino (fica o do destino quando vazio)', 'text' ),
			),
		),
		'alloweddevicesravok' => array(
			'label'    => 'Aparelhos liberados',
			'singular' => 'Aparelho liberado',
			'title'    => 'De quem é o aparelho (ex.: Tablet da entrada, celular da Ana)',
			'caps'     => array( 'ravok_item', 'ravok_items' ),
			'supports' => array( 'title' ),
			'fields'   => array(
				'alloweddevices_ravok_id' => array( 'string', 'Identificador do aparelho (o jogo mostra em /jogo/?dispositivo)', 'text' ),
			),
		),
		'clientesravok'       => array(
			'label'    => 'Jogadores',
			'singular' => 'Jogador',
			'caps'     => array( 'ravok_player', 'ravok_players' ),
			'supports' => array( 'title' ),
			'fields'   => array(
				'clientes_ravok_name'     => array( 'string', 'Nome (e o shopping digitado, depois de " | ")', 'text' ),
				'clientes_ravok_email'    => array( 'string', 'E-mail', 'email' ),
				'clientes_ravok_phone'    => array( 'string', 'Telefone', 'tel' ),
				'clientes_ravok_shopping' => array( 'string', 'Destino do cadastro', 'destination' ),
				'clientes_ravok_uniqueID' => array( 'string', 'Identificador do aparelho', 'text' ),
			),
		),
	);
}

// The types a data file holds; players are never loaded from one.
const RAVOK_DATA_TYPES = array( 'destinosravok', 'passwordsravok', 'alloweddevicesravok' );

// Players are personal data: their records are always private, whatever status a request or
// an editor asks for, so only holders of the private-read capability (the operator) see them.
const RAVOK_PRIVATE_TYPE = 'clientesravok';

// The fields of a type: name => kind.
function ravok_field_kinds( string $type ): array {
	return array_map( static fn( array $field ) => $field[0], ravok_record_types()[ $type ]['fields'] );
}
